import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// Registration of a new account with a full name and a WhatsApp number.
// The number handed over (from a link or the verification page) is put into
// its field as it came; it is normalised only when the form is sent.
Page {
    id: page

    property string initialPhone

    objectName: "registerScreen"
    title: "Daftar Akun"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        onBackRequested: registration.back()
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        registration.back()
    }

    Component.onCompleted: phoneField.text = page.initialPhone

    RegisterScreenState {
        id: registration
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
                    text: "Buat Akun Baru"
                    textFormat: Text.PlainText
                    font: AppTheme.titleFont(28)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 8 }

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Isi data Anda untuk mulai menikmati layanan Orvelia."
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16)
                    lineHeight: 1.4
                    color: AppTheme.colors.onSurface
                }

                Item { width: 1; height: 32 }

                Label {
                    text: "Nama Lengkap"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16, Font.Medium)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 8 }

                AuthTextField {
                    id: nameField

                    objectName: "nameField"
                    width: parent.width
                    enabled: !registration.busy
                    placeholderText: registration.nameHint
                    inputMethodHints: Qt.ImhNoPredictiveText
                    accessibleName: "Nama Lengkap"
                }

                Item { width: 1; height: 20 }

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
                    enabled: !registration.busy
                    placeholderText: registration.phoneHint
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    accessibleName: "Nomor WhatsApp"
                }

                Item { width: 1; height: 32 }

                BrandButton {
                    objectName: "registerButton"
                    width: parent.width
                    text: "Daftar"
                    busy: registration.busy
                    enabled: !registration.busy
                    onClicked: registration.submit(nameField.text, phoneField.text)
                }
            }
        }
    }
}
