import QtQuick
import Orvelia

// The expanded navigation of wide windows, 280 wide: a strip with the
// collapse button, then the drawer's content lying flat.
Rectangle {
    id: sidebar

    property string currentRoute

    // The collapse button was pressed.
    signal toggleRequested()

    objectName: "adaptive-sidebar"
    color: AppTheme.colors.surface

    Item {
        id: strip

        width: parent.width
        height: 48

        IconButton {
            objectName: "nav-toggle"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "chevron_left"
            label: "Ciutkan menu"
            onClicked: sidebar.toggleRequested()
        }
    }

    AppDrawer {
        objectName: "sidebarDrawer"
        y: strip.height
        width: parent.width
        height: parent.height - strip.height
        embedded: true
        currentRoute: sidebar.currentRoute
    }
}
