import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The list pane of the archive's notes: one card per note (title,
// reference, the first lines of the text). A tap selects the note's id;
// the selected card is marked while two panes are shown.
Item {
    id: pane

    required property MasterDetailScope scope

    objectName: "archiveNoteList"

    ArchiveLists {
        id: lists
    }

    ArchiveTabEmpty {
        anchors.centerIn: parent
        width: parent.width - 48
        visible: lists.notes.length === 0
        iconName: "note"
        text: "Belum ada catatan yang disimpan."
    }

    Flickable {
        anchors.fill: parent
        visible: lists.notes.length > 0
        contentHeight: cards.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Column {
            id: cards

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16

            Repeater {
                id: noteCards

                model: lists.notes

                delegate: ItemDelegate {
                    id: card

                    required property var modelData
                    required property int index
                    property bool marked: false

                    signal activated()

                    objectName: "noteCard" + index
                    width: parent ? parent.width : 300
                    padding: 16
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: modelData.title
                    Accessible.description: modelData.reference
                    Accessible.selected: marked
                    Accessible.onPressAction: activated()
                    Keys.onReturnPressed: activated()
                    Keys.onEnterPressed: activated()
                    onClicked: activated()

                    background: Rectangle {
                        radius: 12
                        color: card.marked
                               ? Qt.rgba(AppTheme.colors.primaryContainer.r, AppTheme.colors.primaryContainer.g,
                                         AppTheme.colors.primaryContainer.b, 0.4)
                               : AppTheme.colors.surfaceContainerLow
                        border.width: card.visualFocus ? 2 : 1
                        border.color: card.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outlineVariant
                    }

                    contentItem: RowLayout {
                        spacing: 8

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8

                                Label {
                                    Layout.fillWidth: true
                                    text: card.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font: AppTheme.bodyFont(16, Font.Bold)
                                    color: AppTheme.colors.onSurface
                                }

                                Label {
                                    Layout.maximumWidth: card.availableWidth / 2
                                    text: card.modelData.reference
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: AppTheme.bodyFont(12, Font.Medium)
                                    color: AppTheme.colors.onSurfaceVariant
                                }
                            }

                            Label {
                                Layout.fillWidth: true
                                text: card.modelData.content
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                font: AppTheme.bodyFont(14)
                                color: AppTheme.colors.onSurface
                            }
                        }

                        AppIcon {
                            Layout.alignment: Qt.AlignVCenter
                            name: "chevron_right"
                        }
                    }
                }

                onItemAdded: (index, item) => {
                    item.activated.connect(() => pane.scope.select(item.modelData.id))
                    item.marked = Qt.binding(() => pane.scope.isTwoPane && pane.scope.hasSelection
                                                    && pane.scope.selected === item.modelData.id)
                }
            }
        }
    }
}
