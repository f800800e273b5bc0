import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The last step of a verification by WhatsApp message: the user chooses
// the password of a new account or a new one for a forgotten password.
// While the request runs the page cannot be left.
Page {
    id: page

    required property string phone
    required property string purpose

    objectName: "createPasswordScreen"
    title: creation.title

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        showBack: !creation.busy
        onBackRequested: creation.back()
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        creation.back()
    }

    CreatePasswordScreenState {
        id: creation

        phone: page.phone
        purpose: page.purpose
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

                x: frame.isTablet ? 0 : 24
                y: frame.isTablet ? 0 : 24
                width: parent.width - 2 * x
                spacing: 16

                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "verified"
                    size: 64
                    color: AppTheme.successColor
                }

                Label {
                    objectName: "verifiedText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: creation.verifiedText
                    font: AppTheme.bodyFont(16, Font.Bold)
                    color: AppTheme.colors.onSurface
                }

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: creation.instruction
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(15)
                    color: AppTheme.colors.onSurface
                }

                AuthTextField {
                    id: passwordField

                    objectName: "passwordField"
                    width: parent.width
                    leftPadding: 48
                    revealable: true
                    hidden: creation.obscured
                    placeholderText: "Password (min. 6 karakter)"
                    accessibleName: "Password (min. 6 karakter)"
                    onRevealToggled: creation.toggleObscured()

                    AppIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: "lock"
                        size: 22
                    }
                }

                AuthTextField {
                    id: confirmationField

                    objectName: "confirmationField"
                    width: parent.width
                    leftPadding: 48
                    revealable: true
                    hidden: creation.obscured
                    placeholderText: "Ulangi password"
                    accessibleName: "Ulangi password"
                    onRevealToggled: creation.toggleObscured()
                    onAccepted: creation.submit(passwordField.text, confirmationField.text)

                    AppIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: "lock"
                        size: 22
                    }
                }

                Label {
                    objectName: "errorText"
                    width: parent.width
                    visible: creation.error.length > 0
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: creation.error
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.colors.error
                }

                BrandButton {
                    objectName: "saveButton"
                    width: parent.width
                    height: 50
                    text: "Simpan"
                    busy: creation.busy
                    enabled: !creation.busy
                    onClicked: creation.submit(passwordField.text, confirmationField.text)
                }
            }
        }
    }
}
