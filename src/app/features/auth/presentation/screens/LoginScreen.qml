import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// Sign-in with a WhatsApp number and a password; every signed-out road ends
// here. On a wide window the form stands in a centred card; on a narrow one
// it scrolls, centred in the window's height.
Page {
    id: page

    objectName: "loginScreen"
    title: "Masuk"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    LoginScreenState {
        id: login
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        pageWidth: PageWidth.Form
        padding: isTablet ? -1 : 0

        Item {
            width: parent.width
            implicitHeight: frame.isTablet ? form.implicitHeight
                                           : Math.max(frame.height - 96, form.implicitHeight) + 96

            Column {
                id: form

                x: frame.isTablet ? 0 : 32
                y: frame.isTablet ? 0 : 48 + Math.max(0, (frame.height - 96 - implicitHeight) / 2)
                width: parent.width - 2 * x
                spacing: 0

                Item {
                    width: parent.width
                    height: 100

                    Image {
                        id: logo

                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 100
                        width: status === Image.Ready && implicitHeight > 0 ? 100 * implicitWidth / implicitHeight : 100
                        source: AppAssets.picture("images/logo.png")
                        // The splash's request: the picture it decoded is drawn again.
                        sourceSize.width: 300
                        sourceSize.height: 300
                        fillMode: Image.PreserveAspectFit
                        visible: status === Image.Ready
                        Accessible.ignored: true
                    }

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 100
                        height: 100
                        visible: logo.status !== Image.Ready
                        name: "menu_book"
                        size: 100
                        color: AppTheme.colors.primary
                    }
                }

                Item { width: 1; height: 24 }

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Selamat Datang"
                    textFormat: Text.PlainText
                    font: AppTheme.titleFont(32)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 8 }

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Mari mulai perjalanan membaca firman Anda hari ini."
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    color: AppTheme.colors.onSurface
                }

                Item { width: 1; height: 40 }

                Label {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "Masuk dengan Nomor WhatsApp"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16, Font.Medium)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 8 }

                AuthTextField {
                    id: phoneField

                    objectName: "phoneField"
                    width: parent.width
                    focus: true
                    inputEnabled: !login.busy
                    placeholderText: login.phoneHint
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    accessibleName: "Nomor WhatsApp"
                }

                Item { width: 1; height: 24 }

                Label {
                    width: parent.width
                    text: "Password"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16, Font.Medium)
                    color: AppTheme.colors.primary
                }

                Item { width: 1; height: 8 }

                AuthTextField {
                    id: passwordField

                    objectName: "passwordField"
                    width: parent.width
                    inputEnabled: !login.busy
                    placeholderText: "Masukkan password Anda"
                    revealable: true
                    hidden: login.passwordHidden
                    accessibleName: "Password"
                    onRevealToggled: login.togglePasswordHidden()
                }

                Item {
                    width: parent.width
                    height: forgotButton.implicitHeight

                    TextButton {
                        id: forgotButton

                        objectName: "forgotPasswordButton"
                        anchors.right: parent.right
                        text: "Lupa Password?"
                        font: AppTheme.bodyFont(14, Font.Bold)
                        onClicked: login.openForgotPassword()
                    }
                }

                Item { width: 1; height: 16 }

                BrandButton {
                    objectName: "loginButton"
                    width: parent.width
                    text: "Masuk"
                    busy: login.busy
                    enabled: !login.busy
                    onClicked: login.submit(phoneField.text, passwordField.text)
                }

                Item { width: 1; height: 24 }

                Flow {
                    id: registerRow

                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, registerPrompt.implicitWidth + registerButton.implicitWidth)
                    spacing: 0

                    Label {
                        id: registerPrompt

                        height: registerButton.implicitHeight
                        verticalAlignment: Text.AlignVCenter
                        text: "Belum punya akun?"
                        textFormat: Text.PlainText
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    TextButton {
                        id: registerButton

                        objectName: "registerButton"
                        text: "Daftar Baru"
                        font: AppTheme.bodyFont(14, Font.Bold)
                        onClicked: login.openRegistration()
                    }
                }
            }
        }
    }
}
