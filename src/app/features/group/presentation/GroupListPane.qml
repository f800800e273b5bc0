import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The list pane of the group list: the search field with the filter button,
// the chips of the filters in force, and the cards (or a progress
// indicator, or a note when nothing is listed). Pulling the list down
// loads it again.
Item {
    id: pane

    required property MasterDetailScope scope
    required property GroupListScreenState groupList

    objectName: "groupListPane"

    GroupFilterSheet {
        id: filterSheet

        groupList: pane.groupList
    }

    CreateGroupSheet {
        id: createSheet

        groupList: pane.groupList
    }

    Connections {
        target: pane.groupList

        function onCreateSheetReady(earliest, latest) {
            createSheet.openFor(earliest, latest)
        }
    }

    // "Buat Grup", over the list for those who may create groups.
    Button {
        id: createButton

        objectName: "createGroupButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        z: 2
        visible: pane.groupList.canCreateGroup
        height: 56
        leftPadding: 16
        rightPadding: 20
        Accessible.name: "Buat Grup"
        Accessible.onPressAction: clicked()
        onClicked: pane.groupList.openCreateSheet()

        contentItem: Row {
            spacing: 8

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                color: AppTheme.brand.gold
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Buat Grup"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14, Font.Bold)
                color: AppTheme.brand.onNavy
            }
        }

        background: Rectangle {
            radius: 16
            color: AppTheme.brand.navy

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: AppTheme.brand.onNavy
                opacity: createButton.down ? 0.12 : createButton.hovered || createButton.visualFocus ? 0.08 : 0
            }

            FocusRing {
                shown: createButton.visualFocus
                shapeRadius: parent.radius
            }
        }
    }

    Binding {
        target: pane.groupList
        property: "twoPane"
        value: pane.scope.isTwoPane
    }
    Binding {
        target: pane.groupList
        property: "selectedId"
        value: pane.scope.hasSelection ? String(pane.scope.selected) : ""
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

                objectName: "groupSearchField"
                Layout.fillWidth: true
                placeholderText: "Cari nama atau deskripsi..."
                leftPadding: 40
                rightPadding: clearButton.visible ? 44 : 12
                text: pane.groupList.searchText
                Accessible.name: "Cari grup"
                onTextEdited: pane.groupList.searchText = text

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

                    objectName: "groupSearchClear"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pane.groupList.searchText !== ""
                    iconName: "clear"
                    label: "Hapus pencarian"
                    onClicked: {
                        pane.groupList.searchText = ""
                        search.forceActiveFocus()
                    }
                }
            }

            IconButton {
                objectName: "groupFilterButton"
                iconName: "tune"
                label: "Filter"

                onClicked: filterSheet.open()

                Rectangle {
                    objectName: "groupFilterBadge"
                    visible: pane.groupList.activeFilterCount > 0
                    x: parent.width - width - 6
                    y: 6
                    width: 16
                    height: 16
                    radius: 8
                    color: AppTheme.colors.error

                    Label {
                        anchors.centerIn: parent
                        text: pane.groupList.activeFilterCount
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(10, Font.Bold)
                        color: AppTheme.colors.onError
                    }
                }
            }
        }

        ListView {
            id: chips

            objectName: "groupFilterChips"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.preferredHeight: visible ? 40 : 0
            visible: count > 0
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: pane.groupList.summaryChips

            delegate: GroupSummaryChip {
                onRemoveRequested: (key) => pane.groupList.removeFilter(key)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "groupListBusy"
                anchors.centerIn: parent
                running: pane.groupList.loading
                visible: running
            }

            ListView {
                id: cards

                objectName: "groupCards"
                anchors.fill: parent
                visible: !pane.groupList.loading && count > 0
                topMargin: 4
                bottomMargin: 80
                leftMargin: 12
                rightMargin: 12
                spacing: 0
                clip: true
                currentIndex: -1
                keyNavigationEnabled: false
                model: pane.groupList.cards
                ScrollBar.vertical: ScrollBar {}

                // A card reached with the keyboard scrolls into view.
                Connections {
                    target: cards.Window.window

                    function onActiveFocusItemChanged() {
                        FocusScroller.bringIntoView(cards, cards.Window.activeFocusItem)
                    }
                }

                onCurrentIndexChanged: {
                    if (currentIndex < 0)
                        return
                    const id = pane.groupList.cards.card(currentIndex).groupId
                    currentIndex = -1
                    pane.scope.select(id)
                }
                // Pull to refresh.
                onDragEnded: {
                    if (contentY < originY - topMargin - 72)
                        pane.groupList.reloadGroups()
                }

                delegate: GroupCard {
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                }
            }

            Column {
                objectName: "groupListEmpty"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: !pane.groupList.loading && pane.groupList.visibleCount === 0
                spacing: 12

                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "groups"
                    size: 64
                    color: AppTheme.colors.onSurfaceVariant
                }
                Label {
                    objectName: "groupListEmptyText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: pane.groupList.emptyText
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
        }
    }
}
