import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The list pane of the feedback threads: the search field with the filter
// button, the chips of the filters in force, and the cards (or a progress
// indicator, the failure with "Coba Lagi", or a note when nothing shows).
// Pulling the list down loads it again; "Tambah" opens the form.
Item {
    id: pane

    required property MasterDetailScope scope
    required property FeedbackListScreenState feedbackList

    objectName: "feedbackListPane"

    FeedbackFilterSheet {
        id: filterSheet

        feedbackList: pane.feedbackList
    }

    Binding {
        target: pane.feedbackList
        property: "twoPane"
        value: pane.scope.isTwoPane
    }
    Binding {
        target: pane.feedbackList
        property: "selectedId"
        value: pane.scope.hasSelection ? Number(pane.scope.selected) : 0
    }

    Button {
        id: addButton

        objectName: "feedbackAddButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        z: 2
        height: 56
        leftPadding: 16
        rightPadding: 20
        Accessible.name: "Tambah"
        Accessible.onPressAction: clicked()
        onClicked: pane.feedbackList.openCreate()

        contentItem: Row {
            spacing: 8

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                color: AppTheme.colors.onPrimaryContainer
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Tambah"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14, Font.Bold)
                color: AppTheme.colors.onPrimaryContainer
            }
        }

        background: Rectangle {
            radius: 16
            color: AppTheme.colors.primaryContainer

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: AppTheme.colors.onPrimaryContainer
                opacity: addButton.down ? 0.12 : addButton.hovered || addButton.visualFocus ? 0.08 : 0
            }

            FocusRing {
                shown: addButton.visualFocus
                shapeRadius: parent.radius
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.bottomMargin: 4
            spacing: 8

            TextField {
                id: search

                objectName: "feedbackSearchField"
                Layout.fillWidth: true
                placeholderText: pane.feedbackList.searchHint
                leftPadding: 40
                rightPadding: clearButton.visible ? 44 : 12
                text: pane.feedbackList.searchText
                Accessible.name: "Cari kritik & saran"
                onTextEdited: pane.feedbackList.searchText = text

                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 20
                    color: AppTheme.colors.onSurfaceVariant
                }

                IconButton {
                    id: clearButton

                    objectName: "feedbackSearchClear"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pane.feedbackList.searchText !== ""
                    iconName: "close"
                    label: "Hapus pencarian"
                    onClicked: {
                        pane.feedbackList.searchText = ""
                        search.forceActiveFocus()
                    }
                }
            }

            IconButton {
                objectName: "feedbackFilterButton"
                iconName: "tune"
                label: "Filter"

                onClicked: filterSheet.open()

                Rectangle {
                    objectName: "feedbackFilterBadge"
                    visible: pane.feedbackList.activeFilterCount > 0
                    x: parent.width - width - 6
                    y: 6
                    width: 16
                    height: 16
                    radius: 8
                    color: AppTheme.colors.error

                    Label {
                        anchors.centerIn: parent
                        text: pane.feedbackList.activeFilterCount
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(10, Font.Bold)
                        color: AppTheme.colors.onError
                    }
                }
            }
        }

        ListView {
            objectName: "feedbackFilterChips"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.preferredHeight: visible ? 40 : 0
            visible: count > 0
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: pane.feedbackList.summaryChips

            delegate: GroupSummaryChip {
                onRemoveRequested: (key) => pane.feedbackList.removeFilter(key)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "feedbackListBusy"
                anchors.centerIn: parent
                running: pane.feedbackList.loading
                visible: running
            }

            Column {
                objectName: "feedbackListError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: !pane.feedbackList.loading && pane.feedbackList.errorMessage !== ""
                spacing: 12

                Label {
                    objectName: "feedbackListErrorText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: pane.feedbackList.errorMessage
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.colors.error
                }
                FilledButton {
                    objectName: "feedbackRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Coba Lagi"
                    onClicked: pane.feedbackList.reload()
                }
            }

            ListView {
                id: cards

                objectName: "feedbackCards"
                anchors.fill: parent
                visible: !pane.feedbackList.loading && pane.feedbackList.errorMessage === "" && count > 0
                topMargin: 4
                bottomMargin: 88
                leftMargin: 12
                rightMargin: 12
                clip: true
                currentIndex: -1
                keyNavigationEnabled: false
                model: pane.feedbackList.cards
                ScrollBar.vertical: ScrollBar {}

                // Pull to refresh.
                onDragEnded: {
                    if (contentY < originY - topMargin - 72)
                        pane.feedbackList.reload()
                }

                // The list is given anew when it changes: a choice goes by the
                // thread's id, never by the list's current row.
                delegate: FeedbackCard {
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                    onPicked: (id) => pane.scope.select(id)
                }
            }

            // The notes when nothing shows; they too load again when pulled.
            Flickable {
                objectName: "feedbackListEmpty"
                anchors.fill: parent
                visible: !pane.feedbackList.loading && pane.feedbackList.errorMessage === ""
                         && pane.feedbackList.emptyText !== ""
                contentHeight: height + 1
                boundsBehavior: Flickable.DragOverBounds

                onDragEnded: {
                    if (contentY < -72)
                        pane.feedbackList.reload()
                }

                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 12

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: pane.feedbackList.noMatch ? "filter_alt_off" : "feedback"
                        size: 64
                        color: AppTheme.colors.onSurfaceVariant
                    }
                    Label {
                        objectName: "feedbackListEmptyText"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: pane.feedbackList.emptyText
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(14)
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }
            }
        }
    }
}
