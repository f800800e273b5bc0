import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The developers' list of accounts that never signed in, the destination
// "/developer/never-logged-in": one card per account with its delete button,
// which asks before the account is removed for good.
AdaptiveScaffold {
    id: scaffold

    objectName: "neverLoggedInScreen"
    currentRoute: "/developer/never-logged-in"
    title: "Belum Pernah Login"

    NeverLoggedInScreenState {
        id: accounts
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: accounts.loading
        running: visible
    }

    Label {
        objectName: "neverLoggedInError"
        anchors.centerIn: parent
        visible: !accounts.loading && accounts.errorMessage.length > 0
        text: accounts.errorMessage
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.onSurfaceVariant
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760
        visible: !accounts.loading && accounts.errorMessage.length === 0

        Flickable {
            id: list

            objectName: "neverLoggedInList"
            contentHeight: column.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            onDragEnded: {
                if (contentY < -80)
                    accounts.reload()
            }

            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column

                x: 16
                y: 16
                width: list.width - 32
                spacing: 10

                Label {
                    objectName: "neverLoggedInEmpty"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 80
                    visible: accounts.items.length === 0
                    text: "Tidak ada akun yang belum pernah login."
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(15)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Label {
                    objectName: "neverLoggedInHeader"
                    Layout.fillWidth: true
                    visible: accounts.items.length > 0
                    text: accounts.header
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Repeater {
                    model: accounts.items
                    onItemAdded: (index, item) => item.deleteRequested.connect(confirm.ask)

                    delegate: Rectangle {
                        id: card

                        required property var modelData

                        signal deleteRequested(var entry)

                        Layout.fillWidth: true
                        implicitHeight: row.implicitHeight + 24
                        radius: 12
                        color: AppTheme.colors.surfaceContainerLow

                        RowLayout {
                            id: row

                            x: 16
                            y: 12
                            width: parent.width - 24
                            spacing: 8

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2

                                Label {
                                    Layout.fillWidth: true
                                    text: card.modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: AppTheme.bodyFont(15, Font.Bold)
                                    color: AppTheme.colors.onSurface
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: card.modelData.phone
                                    textFormat: Text.PlainText
                                    font: AppTheme.bodyFont(13)
                                    color: AppTheme.colors.onSurfaceVariant
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: card.modelData.details
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font: AppTheme.bodyFont(12.5)
                                    color: AppTheme.colors.onSurfaceVariant
                                }
                            }
                            IconButton {
                                objectName: "deleteAccountButton"
                                iconName: "delete"
                                iconColor: AppTheme.colors.error
                                label: "Hapus " + card.modelData.name
                                onClicked: card.deleteRequested(card.modelData)
                            }
                        }
                    }
                }
            }
        }
    }

    AdminDialog {
        id: confirm

        property var item: ({})

        function ask(entry) {
            item = entry
            open()
        }

        objectName: "deleteAccountDialog"
        title: "Hapus permanen?"

        Column {
            width: confirm.availableWidth

            Label {
                width: parent.width
                text: confirm.item.question ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(14)
            }
        }

        footer: DialogActions {
            TextButton {
                text: "Batal"
                onClicked: confirm.reject()
            }
            Button {
                id: deleteButton

                objectName: "confirmDeleteButton"
                text: "Hapus"
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: confirm.accept()

                contentItem: Label {
                    text: deleteButton.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: AppTheme.bodyFont(14, Font.Medium)
                    color: AppTheme.colors.onError
                }
                background: Rectangle {
                    implicitWidth: 80
                    implicitHeight: 40
                    radius: 20
                    color: AppTheme.colors.error

                    FocusRing {
                        shown: deleteButton.visualFocus
                        shapeRadius: parent.radius
                    }
                }
            }
        }

        onAccepted: accounts.remove(item.id)
    }
}
