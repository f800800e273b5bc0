import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The code form of the OTP pages: "Kirim OTP" until a code was sent, then
// the 4-digit field, "Verifikasi" and the resend button behind its cooldown.
Item {
    id: form

    // The page's state: the code request, the code and the resend cooldown.
    property OtpScreenState otpState
    // A wider window: the page frames the form itself.
    property bool tablet: false

    function focusCode() {
        codeField.forceActiveFocus()
    }

    implicitHeight: form.tablet ? content.implicitHeight : content.implicitHeight + 48

    Column {
        id: content

        x: form.tablet ? 0 : 32
        y: form.tablet ? 0 : 24
        width: parent.width - 2 * x

        Label {
            objectName: "otpHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: form.otpState?.heading ?? ""
            textFormat: Text.PlainText
            font: AppTheme.titleFont(28)
            color: AppTheme.colors.primary
        }

        Item { width: 1; height: 12 }

        Label {
            objectName: "otpExplanation"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: form.otpState?.explanation ?? ""
            textFormat: Text.PlainText
            font.pixelSize: 16
            lineHeight: 1.4
            color: AppTheme.colors.onSurface
        }

        Item { width: 1; height: 32 }

        BrandButton {
            objectName: "sendOtpButton"
            visible: !form.otpState?.codeSent
            width: parent.width
            text: "Kirim OTP"
            busy: form.otpState?.busy ?? false
            enabled: !form.otpState?.busy
            onClicked: form.otpState?.sendOtp()
        }

        Column {
            width: parent.width
            visible: form.otpState?.codeSent ?? false
            spacing: 0

            // Shrinks to fit a narrow window.
            Item {
                width: parent.width
                height: codeRow.implicitHeight * codeRow.scale

                Row {
                    id: codeRow

                    anchors.horizontalCenter: parent.horizontalCenter
                    transformOrigin: Item.Top
                    scale: Math.min(1, parent.width / Math.max(1, implicitWidth))
                    spacing: 8

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "ovl-"
                        textFormat: Text.PlainText
                        font: AppTheme.titleFont(36)
                        lineHeight: 1.0
                        color: AppTheme.colors.primary
                        Accessible.ignored: true
                    }

                    OtpCodeField {
                        id: codeField

                        objectName: "otpCodeField"
                        enabled: !form.otpState?.busy
                        onEdited: text => form.otpState?.enterCode(text)
                    }
                }
            }

            Item { width: 1; height: 16 }

            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Masukkan 4 digit kode OTP yang dikirimkan ke nomor WhatsApp Anda"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14)
                lineHeight: 1.4
                color: AppTheme.colors.onSurfaceVariant
            }

            Item { width: 1; height: 32 }

            BrandButton {
                objectName: "verifyButton"
                width: parent.width
                text: "Verifikasi"
                busy: form.otpState?.busy ?? false
                enabled: !form.otpState?.busy
                onClicked: form.otpState?.verify()
            }

            Item { width: 1; height: 16 }

            Button {
                id: resendButton

                objectName: "resendButton"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: form.otpState?.resendText ?? ""
                enabled: form.otpState?.resendEnabled ?? false
                font: AppTheme.bodyFont(16, Font.Bold)
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: form.otpState?.sendOtp()

                contentItem: Label {
                    text: resendButton.text
                    textFormat: Text.PlainText
                    font: resendButton.font
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: form.otpState?.coolingDown ? AppTheme.colors.outline : AppTheme.colors.primary
                    opacity: resendButton.enabled || form.otpState?.coolingDown ? 1 : 0.38
                }
            }
        }
    }
}
