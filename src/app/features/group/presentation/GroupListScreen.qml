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
    actions: [
        JoinActionButton {
            onClicked: groupList.openJoinScreen()
        }
    ]

    MasterDetailController {
        id: selection
    }

    GroupListScreenState {
        id: groupList

        selection: selection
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

    // Leaving the group shown beside the list empties the detail pane and
    // loads the list again.
    Connections {
        target: layout.detailItem as GroupDetailScreen
        ignoreUnknownSignals: true

        function onGroupLeft() {
            selection.clear()
            groupList.reloadGroups()
        }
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
}
