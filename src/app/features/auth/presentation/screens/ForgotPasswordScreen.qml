import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The recovery of a forgotten password: the registered WhatsApp number is
// proved by the method the service runs, then a new password is set.
Page {
    id: page

    objectName: "forgotPasswordScreen"
    title: "Lupa Password"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        onBackRequested: recovery.back()
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        recovery.back()
    }

    ForgotPasswordScreenState {
        id: recovery
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        pageWidth: PageWidth.Form
        padding: isTablet ? -1 : 0

        Item {
            width: parent.width
            implicitHeight: frame.isTablet ? form.implicitHeight : form.implicitHeight + 48

            Column {
                id: form

                x: frame.isTablet ? 0 : 32
                y: frame.isTablet ? 0 : 24
                width: parent.width - 2 * x

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Reset Password Anda"
                    textFormat: Text.PlainText
                    font: AppTheme.titleFont(28)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 12 }

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Masukkan nomor WhatsApp Anda. Kami akan mengirimkan kode OTP untuk mereset password Anda."
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16)
                    lineHeight: 1.4
                    color: AppTheme.colors.onSurface
                }

                Item { width: 1; height: 32 }

                Label {
                    text: "Nomor WhatsApp"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16, Font.Medium)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 8 }

                AuthTextField {
                    id: phoneField

                    objectName: "phoneField"
                    width: parent.width
                    enabled: !recovery.busy
                    placeholderText: recovery.phoneHint
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    accessibleName: "Nomor WhatsApp"
                }

                Item { width: 1; height: 32 }

                BrandButton {
                    objectName: "sendButton"
                    width: parent.width
                    text: "Kirim OTP"
                    busy: recovery.busy
                    enabled: !recovery.busy
                    onClicked: recovery.submit(phoneField.text)
                }
            }
        }
    }
}
