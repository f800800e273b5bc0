import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Orvelia

// The signed-in user's own page, the destination "/profile": picture, name
// and WhatsApp number, devices, theme, notification settings, the password
// change and the account deletion.
AdaptiveScaffold {
    id: screen

    objectName: "profileScreen"
    currentRoute: "/profile"
    title: "Profil Saya"

    readonly property bool compact: !WindowSize.isTablet(Window.width)
    readonly property bool twoColumns: profile.usesTwoColumns(!compact, bodyItem.width)

    ProfileScreenState {
        id: profile
    }

    FileDialog {
        id: picturePicker

        title: "Pilih Foto Profil"
        nameFilters: ["Gambar (*.jpg *.jpeg *.png *.webp)"]
        onAccepted: profile.uploadPicture(selectedFile)
    }

    DeleteAccountDialog {
        id: deleteDialog

        parent: Overlay.overlay
        profile: profile
        onConfirmed: password => profile.deleteAccount(password)
    }

    // The photo sheet: rises from the bottom edge.
    BottomSheet {
        id: photoSheet

        objectName: "photoSheet"
        accessibleName: "Foto Profil"
        contentPadding: 0

        Column {
            width: parent.width

            Label {
                width: parent.width
                padding: 16
                horizontalAlignment: Text.AlignHCenter
                text: "Foto Profil"
                textFormat: Text.PlainText
                font: AppTheme.titleFont(20)
                color: AppTheme.colors.onSurface
            }
            MenuSeparator { width: parent.width }
            ItemDelegate {
                id: galleryEntry

                objectName: "pickPictureEntry"
                width: parent.width
                text: "Pilih dari Galeri"
                font: AppTheme.bodyFont(16)
                Accessible.onPressAction: clicked()
                onClicked: {
                    photoSheet.close()
                    picturePicker.open()
                }
            }
            ItemDelegate {
                objectName: "deletePictureEntry"
                visible: profile.hasPicture
                width: parent.width
                text: "Hapus Foto Profil"
                font: AppTheme.bodyFont(16)
                Material.foreground: AppTheme.colors.error
                Accessible.onPressAction: clicked()
                onClicked: {
                    photoSheet.close()
                    profile.deletePicture()
                }
            }
        }
    }

    BusyIndicator {
        objectName: "profileBusy"
        anchors.centerIn: parent
        visible: profile.busy
        running: visible
    }

    component Card: Pane {
        padding: 20
        background: Rectangle {
            radius: 16
            color: AppTheme.colors.surfaceContainerLow
        }
    }

    component SaveRow: RowLayout {
        id: saveRow

        property ProfileScreenState state

        spacing: 12

        Button {
            objectName: "resetProfileButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "Reset"
            flat: false
            Material.background: "transparent"
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: saveRow.state.resetEdits()
        }
        FilledButton {
            objectName: "saveProfileButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: "Simpan"
            onClicked: saveRow.state.save()
        }
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        visible: !profile.busy
        pageWidth: screen.twoColumns ? PageWidth.Wide : PageWidth.Content
        padding: screen.compact ? 24 : -1

        // A tap outside a control takes the focus away from the fields.
        TapHandler {
            objectName: "focusReleaseTap"
            onTapped: frame.forceActiveFocus()
        }

        GridLayout {
            width: parent.width
            columns: screen.twoColumns ? 2 : 1
            columnSpacing: 24
            rowSpacing: 16

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.preferredWidth: 5
                spacing: 16

                Card {
                    objectName: "profileHeaderCard"
                    Layout.fillWidth: true

                    GridLayout {
                        width: parent.width
                        columns: screen.compact ? 1 : 2
                        columnSpacing: 20
                        rowSpacing: 12

                        Item {
                            id: avatarBox

                            readonly property int size: screen.compact ? 100 : 72

                            Layout.alignment: screen.compact ? Qt.AlignHCenter : Qt.AlignVCenter
                            implicitWidth: size
                            implicitHeight: size

                            UserAvatar {
                                objectName: "profileAvatar"
                                anchors.fill: parent
                                ring: 3
                                backdrop: AppTheme.colors.surfaceContainerLow
                                source: profile.picture
                                initials: profile.initials
                                initialsPixelSize: Math.round(avatarBox.size * 0.32)
                            }

                            Rectangle {
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                width: 30
                                height: 30
                                radius: 15
                                color: AppTheme.colors.primary
                                border.width: 2
                                border.color: AppTheme.colors.surfaceContainerLow
                                AppIcon {
                                    anchors.centerIn: parent
                                    name: "photo_camera"
                                    size: 16
                                    color: AppTheme.colors.onPrimary
                                }
                            }

                            AbstractButton {
                                objectName: "avatarButton"
                                anchors.fill: parent
                                Accessible.role: Accessible.Button
                                Accessible.name: "Ubah foto profil"
                                Accessible.onPressAction: clicked()
                                onClicked: photoSheet.open()
                                FocusRing {
                                    shown: parent.visualFocus
                                    shapeRadius: width / 2
                                }
                            }
                        }

                        Column {
                            Layout.fillWidth: true
                            spacing: 8

                            Label {
                                objectName: "profileName"
                                width: parent.width
                                horizontalAlignment: screen.compact ? Text.AlignHCenter : Text.AlignLeft
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                text: profile.shownName
                                textFormat: Text.PlainText
                                font: AppTheme.titleFont(screen.compact ? 26 : 22)
                                color: AppTheme.colors.onSurface
                            }
                            Rectangle {
                                anchors.horizontalCenter: screen.compact ? parent.horizontalCenter : undefined
                                width: badgeRow.implicitWidth + 20
                                height: 26
                                radius: 13
                                color: Qt.rgba(AppTheme.successColor.r, AppTheme.successColor.g,
                                               AppTheme.successColor.b, 0.15)
                                Row {
                                    id: badgeRow

                                    anchors.centerIn: parent
                                    spacing: 4
                                    AppIcon {
                                        name: "verified"
                                        size: 14
                                        color: AppTheme.successColor
                                    }
                                    Label {
                                        text: "Verifikasi WhatsApp"
                                        textFormat: Text.PlainText
                                        font: AppTheme.bodyFont(12, Font.Medium)
                                        color: AppTheme.successColor
                                    }
                                }
                            }
                        }
                    }
                }

                Card {
                    objectName: "profileFieldsCard"
                    Layout.fillWidth: true

                    Column {
                        width: parent.width
                        spacing: 16

                        // Each field under a label that stays when the field is filled.
                        Column {
                            width: parent.width
                            spacing: 4

                            Label {
                                objectName: "profileNameLabel"
                                text: "Nama Lengkap"
                                textFormat: Text.PlainText
                                font: AppTheme.bodyFont(13, Font.Medium)
                                color: AppTheme.colors.primary
                                Accessible.ignored: true
                            }
                            TextField {
                                objectName: "profileNameField"
                                width: parent.width
                                text: profile.nameText
                                onTextEdited: profile.nameText = text
                                Accessible.name: "Nama Lengkap"
                            }
                        }
                        Column {
                            width: parent.width
                            spacing: 4

                            Label {
                                objectName: "profilePhoneLabel"
                                text: "Nomor WhatsApp"
                                textFormat: Text.PlainText
                                font: AppTheme.bodyFont(13, Font.Medium)
                                color: AppTheme.colors.primary
                                Accessible.ignored: true
                            }
                            TextField {
                                objectName: "profilePhoneField"
                                width: parent.width
                                inputMethodHints: Qt.ImhDialableCharactersOnly
                                text: profile.phoneText
                                onTextEdited: profile.phoneText = text
                                Accessible.name: "Nomor WhatsApp"
                            }
                        }
                    }
                }

                SaveRow {
                    state: profile
                    Layout.fillWidth: true
                    visible: screen.twoColumns && profile.hasChanges
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.preferredWidth: 6
                spacing: 16

                DeviceActivityCard {
                    Layout.fillWidth: true
                    endpoint: "/user/devices"
                    title: "Perangkat & Riwayat"
                }

                SaveRow {
                    objectName: "profileSaveRow"
                    state: profile
                    Layout.fillWidth: true
                    visible: !screen.twoColumns && profile.hasChanges
                }

                Card {
                    objectName: "themeCard"
                    Layout.fillWidth: true

                    Column {
                        width: parent.width
                        spacing: 12
                        Label {
                            text: "Tampilan"
                            textFormat: Text.PlainText
                            font: AppTheme.titleFont(18)
                            color: AppTheme.colors.onSurface
                        }
                        ThemeModeSelector {}
                    }
                }

                NotificationSettingsCard {
                    Layout.fillWidth: true
                }

                FilledButton {
                    objectName: "changePasswordButton"
                    Layout.fillWidth: true
                    text: "Ubah Password"
                    onClicked: profile.openChangePassword()
                }

                TextButton {
                    objectName: "deleteAccountButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Hapus Akun"
                    Material.foreground: AppTheme.colors.error
                    onClicked: deleteDialog.start()
                }
            }
        }
    }
}
