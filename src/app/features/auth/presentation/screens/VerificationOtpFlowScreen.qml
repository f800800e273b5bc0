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
            codeForm.focusCode()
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
                codeForm.focusCode()
            else if (step === 2)
                newField.forceActiveFocus()
        }
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        pageWidth: PageWidth.Form
        padding: isTablet ? -1 : 0

        OtpCodeForm {
            id: codeForm

            visible: otp.step < 2
            width: parent.width
            otpState: otp
            tablet: frame.isTablet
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
