import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The group list, the destination "/groups": the user's groups (every group
// for admins and developers who ask for it) with search, filters and live
// unread counts, and the chosen group's detail beside the list on wide
// windows or as a page of its own on narrow ones.
AdaptiveScaffold {
    id: screen

    objectName: "groupListScreen"
    currentRoute: "/groups"
    title: "Grup OVL"
    backgroundColor: AppTheme.colors.surfaceContainerLow
    fabLocation: layout.scope.isTwoPane ? "startFloat" : "endFloat"

    floatingActionButton: Button {
        id: createButton

        objectName: "createGroupButton"
        visible: groupList.canCreateGroup
        height: 56
        leftPadding: 16
        rightPadding: 20
        Accessible.name: "Buat Grup"
        Accessible.onPressAction: clicked()
        onClicked: groupList.openCreateSheet()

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

    MasterDetailController {
        id: selection
    }

    GroupListScreenState {
        id: groupList

        selection: selection
        onCreateSheetReady: (earliest, latest) => createSheet.openFor(earliest, latest)
    }

    MasterDetailLayout {
        id: layout

        objectName: "groupMasterDetail"
        anchors.fill: parent
        controller: selection
        master: paneComponent
        masterProperties: ({ groupList: groupList })
        detail: detailComponent
        emptyDetail: emptyComponent

        onDetailClosed: groupList.reloadGroups()
    }

    Component {
        id: paneComponent

        GroupListPane {}
    }

    Component {
        id: detailComponent

        GroupDetailScreen {}
    }

    Component {
        id: emptyComponent

        Label {
            text: "Pilih grup untuk melihat detail"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14)
            color: AppTheme.colors.onSurfaceVariant
        }
    }

    CreateGroupSheet {
        id: createSheet

        groupList: groupList
    }
}
