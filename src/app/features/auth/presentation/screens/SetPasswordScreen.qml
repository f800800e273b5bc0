import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// Sets a new password with a fresh token: after an OTP verification (token
// only; the user then signs in) or as the forced change of a temporary
// password (token, name and phone; the dashboard follows). The forced
// change has no back button and refuses the back key and Escape.
Page {
    id: page

    required property string token
    // Undefined or null when not given; an empty text counts as given.
    property var name
    property var phone

    objectName: "setPasswordScreen"
    title: setPassword.title

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        showBack: setPassword.canGoBack
        onBackRequested: setPassword.goBack()
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        setPassword.goBack()
    }
    // Escape never closes a page; here it must not reach anything that might.
    AppShortcuts.onDismissRequested: {}

    SetPasswordScreenState {
        id: setPassword

        token: page.token
        name: page.name
        phone: page.phone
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
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Buat Password Baru"
                    textFormat: Text.PlainText
                    font: AppTheme.titleFont(28)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 12 }

                Label {
                    objectName: "setPasswordExplanation"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: setPassword.explanation
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    lineHeight: 1.4
                    color: AppTheme.colors.onSurface
                }

                Item { width: 1; height: 32 }

                Label {
                    width: parent.width
                    text: "Password Baru"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16, Font.Medium)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 8 }

                AuthTextField {
                    id: passwordField

                    objectName: "newPasswordField"
                    width: parent.width
                    focus: true
                    inputEnabled: !setPassword.busy
                    placeholderText: "Minimal 6 karakter"
                    revealable: true
                    hidden: setPassword.passwordHidden
                    accessibleName: "Password Baru"
                    onRevealToggled: setPassword.togglePasswordHidden()
                }

                Item { width: 1; height: 24 }

                Label {
                    width: parent.width
                    text: "Konfirmasi Password Baru"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16, Font.Medium)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 8 }

                AuthTextField {
                    id: confirmationField

                    objectName: "confirmationField"
                    width: parent.width
                    inputEnabled: !setPassword.busy
                    placeholderText: "Ulangi password baru"
                    revealable: true
                    hidden: setPassword.confirmationHidden
                    accessibleName: "Konfirmasi Password Baru"
                    onRevealToggled: setPassword.toggleConfirmationHidden()
                }

                Item { width: 1; height: 32 }

                BrandButton {
                    objectName: "savePasswordButton"
                    width: parent.width
                    text: "simpan password baru"
                    busy: setPassword.busy
                    enabled: !setPassword.busy
                    onClicked: setPassword.submit(passwordField.text, confirmationField.text)
                }
            }
        }
    }
}
