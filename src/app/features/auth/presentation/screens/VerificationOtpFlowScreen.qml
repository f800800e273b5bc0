import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// Proves a signed-in user's WhatsApp number with a 4-digit code, then does
// what the proof was for: "phoneUpdate" saves the new number with the name,
// "passwordReset" asks for a new password. Closes with true when done.
Page {
    id: page

    property string phone
    property string name
    property string purpose
    property bool newHidden: true
    property bool confirmationHidden: true

    objectName: "verificationOtpFlowScreen"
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

    VerificationOtpFlowScreenState {
        id: otp

        phone: page.phone
        name: page.name
        purpose: page.purpose
        onStepChanged: {
            if (step === 1)
                codeField.forceActiveFocus()
            else if (step === 2)
                newField.forceActiveFocus()
        }
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        pageWidth: PageWidth.Form
        padding: isTablet ? -1 : 0

        Item {
            visible: otp.step < 2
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

        Column {
            objectName: "resetPasswordStep"
            x: frame.isTablet ? 0 : 32
            width: parent.width - 2 * x
            topPadding: frame.isTablet ? 0 : 24
            visible: otp.step === 2
            spacing: 16

            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Tentukan Password Baru"
                textFormat: Text.PlainText
                font: AppTheme.titleFont(28)
                color: AppTheme.colors.primary
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Masukkan password baru Anda minimal 6 karakter."
                textFormat: Text.PlainText
                font.pixelSize: 16
                lineHeight: 1.4
                color: AppTheme.colors.onSurface
            }
            AuthTextField {
                id: newField

                objectName: "newPasswordField"
                width: parent.width
                enabled: !otp.busy
                placeholderText: "Password Baru"
                accessibleName: "Password Baru"
                revealable: true
                hidden: page.newHidden
                onRevealToggled: page.newHidden = !page.newHidden
            }
            AuthTextField {
                id: confirmationField

                objectName: "confirmationField"
                width: parent.width
                enabled: !otp.busy
                placeholderText: "Konfirmasi Password Baru"
                accessibleName: "Konfirmasi Password Baru"
                revealable: true
                hidden: page.confirmationHidden
                onRevealToggled: page.confirmationHidden = !page.confirmationHidden
            }
            BrandButton {
                objectName: "saveNewPasswordButton"
                width: parent.width
                text: "Simpan Password Baru"
                busy: otp.busy
                enabled: !otp.busy
                onClicked: otp.submitNewPassword(newField.text, confirmationField.text)
            }
        }
    }
}
