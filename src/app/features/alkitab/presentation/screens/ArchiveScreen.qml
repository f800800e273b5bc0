import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// "Arsip Pribadi": the signed-in user's highlights, notes and reading
// history in three tabs. Pushed as a page; no properties, no result. It
// moves the reader itself before it closes; the page that opened it
// reloads the archive afterwards.
Page {
    id: page

    objectName: "archiveScreen"
    title: "Arsip Pribadi"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: Column {
        AuthAppBar {
            width: parent.width
            title: page.title
            onBackRequested: AppNavigator.pop()
        }

        TabBar {
            id: tabs

            objectName: "archiveTabs"
            width: parent.width
            currentIndex: pages.currentIndex
            Material.background: AppTheme.colors.surface
            Material.accent: AppTheme.colors.primary

            Repeater {
                model: [
                    { label: "Stabilo", icon: "border_color" },
                    { label: "Catatan", icon: "note" },
                    { label: "Sejarah", icon: "history" }
                ]

                delegate: TabButton {
                    id: tab

                    required property var modelData
                    required property int index

                    objectName: "archiveTab" + index
                    text: modelData.label
                    display: AbstractButton.TextUnderIcon
                    icon.source: ""
                    Accessible.name: modelData.label
                    Accessible.onPressAction: clicked()

                    contentItem: Column {
                        spacing: 2

                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: tab.modelData.icon
                            color: tab.checked ? AppTheme.colors.primary : AppTheme.colors.onSurfaceVariant
                        }

                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.modelData.label
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(14, Font.Medium)
                            color: tab.checked ? AppTheme.colors.primary : AppTheme.colors.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }

    ArchiveScreenState {
        id: archive

        onDeletionConfirmationRequested: deleteDialog.open()
    }

    ArchiveLists {
        id: lists
    }

    BusyIndicator {
        objectName: "archiveProgress"
        anchors.centerIn: parent
        visible: lists.showsOnlyProgress
        running: visible
    }

    ProgressBar {
        objectName: "archiveProgressBar"
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 2
        indeterminate: true
        visible: lists.showsProgressBar
    }

    SwipeView {
        id: pages

        objectName: "archivePages"
        anchors.fill: parent
        visible: !lists.showsOnlyProgress
        currentIndex: tabs.currentIndex
        clip: true

        // Highlights.
        Item {
            ArchiveTabEmpty {
                anchors.centerIn: parent
                width: parent.width - 48
                visible: lists.highlights.length === 0
                iconName: "border_color"
                text: "Belum ada ayat yang di-stabilo."
            }

            Flickable {
                anchors.fill: parent
                visible: lists.highlights.length > 0
                contentHeight: highlightRows.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                ScrollBar.vertical: ScrollBar {}

                ConstrainedContent {
                    width: parent.width
                    maxWidth: 760

                    Column {
                        id: highlightRows

                        Repeater {
                            model: lists.highlights

                            delegate: ArchiveRow {
                                required property var modelData
                                required property int index

                                objectName: "highlightRow" + index
                                title: modelData.reference
                                subtitle: "Di-stabilo"
                                dotColor: modelData.color
                            }

                            onItemAdded: (index, item) => item.activated.connect(() => highlightSheet.openFor(index))
                        }
                    }
                }
            }
        }

        // Notes.
        MasterDetailLayout {
            objectName: "archiveNotes"
            master: Component {
                ArchiveNoteList {}
            }
            detail: Component {
                ArchiveNoteDetail {}
            }
            emptyDetail: Component {
                Label {
                    text: "Pilih catatan"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
            onDetailClosed: result => archive.noteEditorClosed(result)
        }

        // Reading history.
        Item {
            ArchiveTabEmpty {
                anchors.centerIn: parent
                width: parent.width - 48
                visible: lists.history.length === 0
                iconName: "history"
                text: "Belum ada riwayat membaca."
            }

            Flickable {
                anchors.fill: parent
                visible: lists.history.length > 0
                contentHeight: historyRows.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                ScrollBar.vertical: ScrollBar {}

                ConstrainedContent {
                    width: parent.width
                    maxWidth: 760

                    Column {
                        id: historyRows

                        Repeater {
                            model: lists.history

                            delegate: ArchiveRow {
                                required property var modelData
                                required property int index

                                objectName: "historyRow" + index
                                title: modelData.title
                                subtitle: "Dibuka baru-baru ini"
                                leadingIcon: "menu_book"
                            }

                            onItemAdded: (index, item) => item.activated.connect(() => archive.openHistory(index))
                        }
                    }
                }
            }
        }
    }

    // The actions of one highlight, from the bottom edge.
    BottomSheet {
        id: highlightSheet

        // What to do once the sheet has closed: "open", "delete" or "".
        property string chosen

        // The page keeps the tapped highlight itself, not its row.
        function openFor(highlightIndex) {
            archive.chooseHighlight(highlightIndex)
            chosen = ""
            open()
        }

        function choose(action) {
            chosen = action
            close()
        }

        objectName: "highlightSheet"
        accessibleName: "Aksi Stabilo"
        contentPadding: 0

        onOpened: openHighlightItem.forceActiveFocus()
        onClosed: {
            if (chosen === "open")
                archive.openChosenHighlight()
            else if (chosen === "delete")
                archive.askToDeleteChosenHighlight()
            chosen = ""
        }

        Column {
            id: sheetColumn

            width: parent.width

            ItemDelegate {
                id: openHighlightItem

                objectName: "openHighlightAction"
                width: parent.width
                text: "Buka Ayat"
                icon.source: ""
                leftPadding: 24
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                KeyNavigation.down: deleteHighlightItem
                onClicked: highlightSheet.choose("open")

                contentItem: Row {
                    spacing: 16

                    AppIcon {
                        name: "menu_book"
                        color: AppTheme.colors.primary
                    }

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Buka Ayat"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(16)
                        color: AppTheme.colors.onSurface
                    }
                }
            }

            ItemDelegate {
                id: deleteHighlightItem

                objectName: "deleteHighlightAction"
                width: parent.width
                text: "Hapus Stabilo"
                leftPadding: 24
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                KeyNavigation.up: openHighlightItem
                onClicked: highlightSheet.choose("delete")

                contentItem: Row {
                    spacing: 16

                    AppIcon {
                        name: "delete"
                        color: AppTheme.colors.error
                    }

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Hapus Stabilo"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(16)
                        color: AppTheme.colors.error
                    }
                }
            }
        }
    }

    ConfirmDeleteDialog {
        id: deleteDialog

        objectName: "highlightDeleteDialog"
        title: "Hapus Stabilo"
        message: "Apakah Anda yakin ingin menghapus stabilo ini?"
        detail: archive.chosenHighlightReference
        onAnswered: confirmed => archive.answerDeletion(confirmed)
    }
}
