import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// Changes the password: the current password first, verified by the
// service, then the new one twice. "Lupa Password?" proves the number by a
// code instead. Closes with true after a change.
Page {
    id: page

    property string phone
    property bool currentHidden: true
    property bool newHidden: true
    property bool confirmationHidden: true

    objectName: "changePasswordScreen"
    title: "Ubah Password"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        onBackRequested: changePassword.goBack()
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        changePassword.goBack()
    }

    StackView.onActivated: currentField.forceActiveFocus()

    ChangePasswordScreenState {
        id: changePassword

        phone: page.phone
        onVerifiedChanged: {
            if (verified)
                newField.forceActiveFocus()
        }
    }

    component Heading: Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font: AppTheme.titleFont(26)
        color: AppTheme.colors.primary
    }

    component Explanation: Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 15
        lineHeight: 1.4
        color: AppTheme.colors.onSurface
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        pageWidth: PageWidth.Form

        Column {
            objectName: "currentPasswordStep"
            width: parent.width
            visible: !changePassword.verified
            spacing: 16

            Heading { text: "Keamanan Akun" }
            Explanation {
                text: "Untuk menjaga keamanan akun Anda, silakan masukkan password Anda saat ini terlebih dahulu."
            }
            AuthTextField {
                id: currentField

                objectName: "currentPasswordField"
                width: parent.width
                enabled: !changePassword.busy
                placeholderText: "Password Sekarang"
                accessibleName: "Password Sekarang"
                revealable: true
                hidden: page.currentHidden
                onRevealToggled: page.currentHidden = !page.currentHidden
            }
            TextButton {
                objectName: "forgotPasswordButton"
                anchors.right: parent.right
                enabled: !changePassword.busy
                text: "Lupa Password?"
                onClicked: changePassword.forgotPassword()
            }
            BrandButton {
                objectName: "verifyPasswordButton"
                width: parent.width
                text: "Verifikasi Password"
                busy: changePassword.busy
                enabled: !changePassword.busy
                onClicked: changePassword.verifyCurrentPassword(currentField.text)
            }
        }

        Column {
            objectName: "newPasswordStep"
            width: parent.width
            visible: changePassword.verified
            spacing: 16

            Heading { text: "Tentukan Password Baru" }
            Explanation { text: "Masukkan password baru Anda minimal 6 karakter." }
            AuthTextField {
                id: newField

                objectName: "newPasswordField"
                width: parent.width
                enabled: !changePassword.busy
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
                enabled: !changePassword.busy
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
                busy: changePassword.busy
                enabled: !changePassword.busy
                onClicked: changePassword.submitNewPassword(newField.text, confirmationField.text)
            }
        }
    }
}
