import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The two-step confirmation of the account deletion: first the word "HAPUS"
// (any case, blanks around it allowed), then the account's password.
// `confirmed(password)` carries the password exactly as typed; "Batal" at
// either step closes without it. A tap outside leaves the dialog open.
Dialog {
    id: dialog

    // Judges the typed word.
    property ProfileScreenState profile
    property bool passwordStep: false
    property bool passwordHidden: true

    signal confirmed(string password)

    function start() {
        passwordStep = false
        passwordHidden = true
        wordField.text = ""
        passwordField.text = ""
        open()
    }

    objectName: "deleteAccountDialog"
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: parent ? Math.min(440, parent.width - 32) : 440

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    onOpened: wordField.forceActiveFocus()

    header: Row {
        padding: 24
        bottomPadding: 0
        spacing: 12

        AppIcon {
            name: "warning"
            color: AppTheme.colors.error
        }
        Label {
            objectName: "deleteAccountTitle"
            text: dialog.passwordStep ? "Masukkan Password" : "Hapus Akun"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(22)
            color: AppTheme.colors.onSurface
        }
    }

    Column {
        width: dialog.availableWidth
        spacing: 12

        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: dialog.passwordStep ? "Untuk keamanan, masukkan password akun Anda."
                                      : "Akun dan data Anda akan dihapus dan Anda akan keluar dari aplikasi. Tindakan ini tidak dapat dibatalkan."
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14)
        }

        Row {
            visible: !dialog.passwordStep
            Label {
                text: "Ketik "
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14)
            }
            Label {
                text: "HAPUS"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14, Font.Bold)
                color: AppTheme.colors.error
            }
            Label {
                text: " untuk melanjutkan."
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14)
            }
        }

        TextField {
            id: wordField

            objectName: "deleteWordField"
            visible: !dialog.passwordStep
            width: parent.width
            placeholderText: "HAPUS"
            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
            Accessible.name: "Kata konfirmasi"
        }

        AuthTextField {
            id: passwordField

            objectName: "deletePasswordField"
            visible: dialog.passwordStep
            width: parent.width
            placeholderText: "Password"
            accessibleName: "Password"
            revealable: true
            hidden: dialog.passwordHidden
            onRevealToggled: dialog.passwordHidden = !dialog.passwordHidden
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 16
        spacing: 8

        FilledButton {
            id: lanjutButton

            objectName: "deleteNextButton"
            visible: !dialog.passwordStep
            enabled: dialog.profile ? dialog.profile.confirmationWordOk(wordField.text) : false
            text: "Lanjut"
            containerColor: AppTheme.colors.error
            labelColor: AppTheme.colors.onError
            onClicked: {
                if (!enabled)
                    return
                dialog.passwordStep = true
                passwordField.forceActiveFocus()
            }
        }
        FilledButton {
            id: deleteButton

            objectName: "deleteConfirmButton"
            visible: dialog.passwordStep
            enabled: passwordField.text.length > 0
            text: "Hapus Akun"
            containerColor: AppTheme.colors.error
            labelColor: AppTheme.colors.onError
            onClicked: {
                if (!enabled)
                    return
                const password = passwordField.text
                passwordField.text = ""
                dialog.close()
                dialog.confirmed(password)
            }
        }
        TextButton {
            objectName: "deleteCancelButton"
            text: "Batal"
            onClicked: dialog.reject()
        }
    }
}
