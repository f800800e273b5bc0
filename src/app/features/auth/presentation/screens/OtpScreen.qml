import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// Verifies a WhatsApp number with a 4-digit code: first "Kirim OTP", then
// the code entry with "Verifikasi" and a resend button behind a cooldown.
Page {
    id: page

    property string phone
    // Set by a page that has just had a code sent to the number.
    property bool codeAlreadySent: false

    objectName: "otpScreen"
    title: "Verifikasi OTP"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        onBackRequested: otp.goBack()
    }

    // Opened in the code entry: the field takes the typing at once.
    StackView.onActivated: {
        if (otp.codeSent)
            codeField.forceActiveFocus()
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        otp.goBack()
    }

    OtpScreenState {
        id: otp

        phone: page.phone
        codeAlreadySent: page.codeAlreadySent
        onCodeSentChanged: {
            if (codeSent)
                codeField.forceActiveFocus()
        }
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        pageWidth: PageWidth.Form
        padding: isTablet ? -1 : 0

        Item {
            width: parent.width
            implicitHeight: frame.isTablet ? content.implicitHeight : content.implicitHeight + 48

            Column {
                id: content

                x: frame.isTablet ? 0 : 32
                y: frame.isTablet ? 0 : 24
                width: parent.width - 2 * x

                Label {
                    objectName: "otpHeading"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: otp.heading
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
                    text: otp.explanation
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    lineHeight: 1.4
                    color: AppTheme.colors.onSurface
                }

                Item { width: 1; height: 32 }

                BrandButton {
                    objectName: "sendOtpButton"
                    visible: !otp.codeSent
                    width: parent.width
                    text: "Kirim OTP"
                    busy: otp.busy
                    enabled: !otp.busy
                    onClicked: otp.sendOtp()
                }

                Column {
                    width: parent.width
                    visible: otp.codeSent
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
                                enabled: !otp.busy
                                onEdited: text => otp.enterCode(text)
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
                        busy: otp.busy
                        enabled: !otp.busy
                        onClicked: otp.verify()
                    }

                    Item { width: 1; height: 16 }

                    Button {
                        id: resendButton

                        objectName: "resendButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        flat: true
                        text: otp.resendText
                        enabled: otp.resendEnabled
                        font: AppTheme.bodyFont(16, Font.Bold)
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                        onClicked: otp.sendOtp()

                        contentItem: Label {
                            text: resendButton.text
                            textFormat: Text.PlainText
                            font: resendButton.font
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: otp.coolingDown ? AppTheme.colors.outline : AppTheme.colors.primary
                            opacity: resendButton.enabled || otp.coolingDown ? 1 : 0.38
                        }
                    }
                }
            }
        }
    }
}
