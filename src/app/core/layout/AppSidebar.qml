import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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

        ToolButton {
            objectName: "nav-toggle"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 48
            implicitHeight: 48
            contentItem: AppIcon {
                name: "chevron_left"
                color: AppTheme.colors.onSurfaceVariant
            }
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: "Ciutkan menu"
            Accessible.name: "Ciutkan menu"
            Accessible.onPressAction: clicked()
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
