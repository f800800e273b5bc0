import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The administrators' list of user accounts, the destination "/admin/users":
// search by name or WhatsApp number, filters by device status and platform,
// and one card per account that opens the editor.
AdaptiveScaffold {
    id: scaffold

    readonly property bool wide: !scaffold.layoutState.compact

    objectName: "adminUserManagementScreen"
    currentRoute: "/admin/users"
    title: "Pengguna"

    AdminUserManagementScreenState {
        id: users
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: scaffold.wide ? 1080 : 760

        ColumnLayout {
            spacing: 8

            TextField {
                id: search

                objectName: "userSearchField"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                placeholderText: "Cari berdasarkan nama atau WhatsApp..."
                leftPadding: 44
                rightPadding: 44
                font: AppTheme.bodyFont(15)
                Accessible.name: "Cari pengguna"
                focus: true
                onTextChanged: users.query = text

                background: Rectangle {
                    implicitHeight: 52
                    radius: 16
                    color: AppTheme.colors.surfaceContainerHighest
                    border.width: search.activeFocus ? 2 : 0
                    border.color: AppTheme.colors.primary
                }

                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                }

                IconButton {
                    objectName: "clearSearchButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: search.text.length > 0
                    iconName: "close"
                    label: "Hapus pencarian"
                    onClicked: search.clear()
                }
            }

            FilterChipRow {
                objectName: "statusChips"
                Layout.fillWidth: true
                visible: !users.loading
                chips: users.statusChips
                onChosen: key => users.chooseStatus(key)
            }

            FilterChipRow {
                objectName: "platformChips"
                Layout.fillWidth: true
                visible: !users.loading
                chips: users.platformChips
                onChosen: key => users.choosePlatform(key)
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator {
                    anchors.centerIn: parent
                    visible: users.loading
                    running: visible
                }

                ColumnLayout {
                    objectName: "emptyUsers"
                    anchors.centerIn: parent
                    visible: !users.loading && users.users.length === 0
                    spacing: 12

                    AppIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "people"
                        size: 64
                    }
                    Label {
                        text: "Tidak ada pengguna ditemukan."
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(15)
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }

                Flickable {
                    id: list

                    readonly property bool twoColumns: scaffold.wide && width >= 1000

                    objectName: "userList"
                    anchors.fill: parent
                    visible: !users.loading && users.users.length > 0
                    contentHeight: grid.implicitHeight + 16
                    clip: true
                    onDragEnded: {
                        if (contentY < -80)
                            users.reload()
                    }

                    ScrollBar.vertical: ScrollBar {}

                    GridLayout {
                        id: grid

                        x: 16
                        y: 8
                        width: list.width - 32
                        columns: list.twoColumns ? 2 : 1
                        columnSpacing: 12
                        rowSpacing: 12

                        Repeater {
                            model: users.users
                            delegate: AdminUserCard {
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.preferredWidth: 1
                            }
                            onItemAdded: (index, item) => {
                                item.compact = Qt.binding(() => list.twoColumns || scaffold.wide)
                                item.opened.connect(users.openEditor)
                            }
                        }
                    }
                }
            }
        }
    }
}
