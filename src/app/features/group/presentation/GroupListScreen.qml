import QtQuick
import Orvelia

// The group list, the destination "/groups": groups and their details
// side by side on wide windows.
AdaptiveScaffold {
    objectName: "groupListScreen"
    currentRoute: "/groups"
    title: "Grup OVL"

    MasterDetailLayout {
        objectName: "groupMasterDetail"
        anchors.fill: parent
    }
}
