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
            codeForm.focusCode()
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
                codeForm.focusCode()
        }
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        pageWidth: PageWidth.Form
        padding: isTablet ? -1 : 0

        OtpCodeForm {
            id: codeForm

            width: parent.width
            otpState: otp
            tablet: frame.isTablet
        }
    }
}
