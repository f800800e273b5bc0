import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The editor of one account for admins and developers: devices, password
// reset, name, WhatsApp number, role and the blocked state. Saving goes
// through the user list (`saver`); the page closes after a success.
Page {
    id: page

    // The account as the list received it, the signed-in user's id and the list.
    property var user: ({})
    property string currentUserId
    property QtObject saver: null

    objectName: "adminEditUserScreen"
    title: "Edit Informasi Pengguna"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        onBackRequested: AppNavigator.pop()
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        AppNavigator.pop()
    }

    AdminEditUserScreenState {
        id: editor

        user: page.user
        currentUserId: page.currentUserId
        saver: page.saver
        onSaved: AppNavigator.pop()
        onTemporaryPasswordChanged: {
            if (temporaryPasswordShown)
                passwordDialog.open()
        }
    }

    ConstrainedContent {
        anchors.fill: parent
        implicitWidth: 0
        implicitHeight: 0
        maxWidth: 760

        ScrollView {
            id: scroller

            contentWidth: availableWidth

            ColumnLayout {
                x: 24
                width: scroller.availableWidth - 48
                spacing: 0

                Item { implicitHeight: 24 }

                DeviceActivityCard {
                    Layout.fillWidth: true
                    endpoint: editor.deviceEndpoint
                    title: editor.deviceTitle
                }

                Button {
                    id: resetButton

                    objectName: "resetPasswordButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    visible: editor.canResetPassword
                    Material.foreground: AppTheme.colors.primary
                    text: "Reset Password"
                    font: AppTheme.bodyFont(14, Font.Bold)
                    Accessible.onPressAction: clicked()
                    onClicked: resetDialog.open()

                    contentItem: IconLabelRow {
                        iconName: "lock_reset"
                        text: "Reset Password"
                        color: AppTheme.colors.primary
                        iconColor: AppTheme.colors.primary
                    }

                    background: Rectangle {
                        implicitHeight: 44
                        radius: 12
                        color: "transparent"
                        border.width: 1
                        border.color: AppTheme.colors.outline

                        FocusRing {
                            shown: resetButton.visualFocus
                            shapeRadius: parent.radius
                        }
                    }
                }

                EditorField {
                    objectName: "nameField"
                    Layout.topMargin: 24
                    label: "Nama Lengkap"
                    iconName: "person"
                    text: editor.name
                    onTextEdited: editor.name = text
                }

                EditorField {
                    objectName: "phoneField"
                    Layout.topMargin: 20
                    label: "Nomor WhatsApp"
                    iconName: "phone"
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    text: editor.phone
                    onTextEdited: editor.phone = text
                }
                Label {
                    Layout.topMargin: 4
                    Layout.leftMargin: 16
                    text: "Contoh: 081234567890"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Button {
                    id: whatsAppButton

                    objectName: "contactWhatsAppButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                    visible: editor.viewerIsDeveloper
                    text: "Hubungi melalui WhatsApp"
                    font: AppTheme.bodyFont(14, Font.Bold)
                    Material.foreground: AppTheme.successColor
                    Accessible.onPressAction: clicked()
                    onClicked: editor.openWhatsApp()

                    contentItem: IconLabelRow {
                        iconName: "chat"
                        text: "Hubungi melalui WhatsApp"
                        color: AppTheme.successColor
                        iconColor: "#25D366"
                    }

                    background: Rectangle {
                        implicitHeight: 44
                        radius: 12
                        color: "transparent"
                        border.width: 1.5
                        border.color: "#25D366"

                        FocusRing {
                            shown: whatsAppButton.visualFocus
                            shapeRadius: parent.radius
                        }
                    }
                }

                Label {
                    Layout.topMargin: 20
                    text: "Level / Role"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(13, Font.Medium)
                    color: AppTheme.colors.primary
                }
                ComboBox {
                    id: roleBox

                    objectName: "roleBox"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    model: editor.roleOptions
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: editor.selectedRoleIndex
                    displayText: currentIndex < 0 ? "Role tidak dikenal (" + editor.receivedRoleText + "), pilih role"
                                                  : currentText
                    Accessible.name: "Level / Role"
                    onActivated: index => editor.selectedRole = editor.roleOptions[index].value
                }

                Rectangle {
                    objectName: "statusPanel"
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    implicitHeight: statusRow.implicitHeight + 16
                    radius: 12
                    color: editor.blocked ? AppTheme.colors.errorContainer
                                          : Qt.rgba(AppTheme.successColor.r, AppTheme.successColor.g,
                                                    AppTheme.successColor.b, 0.12)
                    border.width: 1
                    border.color: editor.blocked
                                  ? Qt.rgba(AppTheme.colors.error.r, AppTheme.colors.error.g, AppTheme.colors.error.b, 0.3)
                                  : Qt.rgba(AppTheme.successColor.r, AppTheme.successColor.g, AppTheme.successColor.b, 0.3)

                    RowLayout {
                        id: statusRow

                        x: 16
                        y: 8
                        width: parent.width - 32
                        spacing: 10

                        AppIcon {
                            name: editor.blocked ? "block" : "check_circle"
                            color: editor.blocked ? AppTheme.colors.onErrorContainer : AppTheme.successColor
                        }
                        Label {
                            Layout.fillWidth: true
                            text: editor.blocked ? "Akun Terblokir" : "Akun Aktif"
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(15, Font.Bold)
                            color: editor.blocked ? AppTheme.colors.onErrorContainer : AppTheme.successColor
                        }
                        Switch {
                            objectName: "blockedSwitch"
                            checked: editor.blocked
                            enabled: !editor.editingSelf
                            Material.accent: AppTheme.colors.error
                            Accessible.name: "Blokir akun"
                            Accessible.onPressAction: toggle()
                            onToggled: editor.blocked = checked
                        }
                    }
                }

                Label {
                    objectName: "selfBlockNote"
                    Layout.topMargin: 8
                    visible: editor.editingSelf
                    text: "* Anda tidak dapat memblokir akun Anda sendiri."
                    textFormat: Text.PlainText
                    font.family: AppTheme.bodyFontFamily
                    font.pixelSize: 12
                    font.italic: true
                    color: AppTheme.colors.error
                }

                EditorField {
                    objectName: "reasonField"
                    Layout.topMargin: 20
                    visible: editor.blocked
                    label: "Alasan Pemblokiran"
                    iconName: "warning"
                    multiLine: true
                    text: editor.reason
                    onTextEdited: editor.reason = text
                }

                Button {
                    id: saveButton

                    objectName: "saveButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 40
                    enabled: !editor.saving
                    text: "Simpan Perubahan"
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: editor.save()

                    contentItem: Item {
                        implicitHeight: 22

                        Label {
                            anchors.centerIn: parent
                            visible: !editor.saving
                            text: "Simpan Perubahan"
                            textFormat: Text.PlainText
                            font.family: AppTheme.bodyFontFamily
                            font.pixelSize: 16
                            font.bold: true
                            font.letterSpacing: 0.5
                            color: AppTheme.brand.onNavy
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            visible: editor.saving
                            running: visible
                            Material.accent: AppTheme.brand.onNavy
                        }
                    }

                    background: Rectangle {
                        implicitHeight: 54
                        radius: 12
                        color: AppTheme.brand.navy
                        opacity: editor.saving ? 0.7 : 1

                        FocusRing {
                            shown: saveButton.visualFocus
                            shapeRadius: parent.radius
                        }
                    }
                }

                Item { implicitHeight: 24 }
            }
        }
    }

    AdminDialog {
        id: resetDialog

        objectName: "resetPasswordDialog"
        title: "Reset password?"

        Column {
            width: resetDialog.availableWidth

            Label {
                width: parent.width
                text: editor.resetQuestion
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(14)
            }
        }

        footer: DialogActions {
            TextButton {
                text: "Batal"
                onClicked: resetDialog.reject()
            }
            FilledButton {
                objectName: "confirmResetButton"
                text: "Reset"
                onClicked: resetDialog.accept()
            }
        }

        onAccepted: editor.resetPassword()
    }

    AdminDialog {
        id: passwordDialog

        objectName: "temporaryPasswordDialog"
        closePolicy: Popup.NoAutoClose
        title: "Password sementara"

        Column {
            width: passwordDialog.availableWidth
            spacing: 16

            Label {
                width: parent.width
                text: "Sampaikan ke pengguna. Password ini hanya ditampilkan sekali."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(14)
            }
            TextEdit {
                objectName: "temporaryPasswordText"
                anchors.horizontalCenter: parent.horizontalCenter
                readOnly: true
                selectByMouse: true
                text: editor.temporaryPassword
                textFormat: TextEdit.PlainText
                font.family: "Roboto Mono"
                font.bold: true
                font.pixelSize: 26
                font.letterSpacing: 2
                color: AppTheme.colors.onSurface
                Accessible.name: "Password sementara"
            }
        }

        footer: DialogActions {
            TextButton {
                objectName: "copyPasswordButton"
                text: "Salin"
                onClicked: editor.copyTemporaryPassword()
            }
            TextButton {
                objectName: "sendPasswordButton"
                visible: editor.canSendByWhatsApp
                text: "Kirim via WhatsApp"
                onClicked: editor.sendTemporaryPasswordByWhatsApp()
            }
            FilledButton {
                objectName: "closePasswordButton"
                text: "Selesai"
                onClicked: passwordDialog.close()
            }
        }

        onClosed: editor.closeTemporaryPassword()
    }
}
