import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The collapsed navigation of wide windows: the expand button, one icon per
// destination the role offers (its label as tooltip), and at the bottom the
// theme mode, the privacy policy and sign-out. Scrolls when the window is
// too short for all of it.
Rectangle {
    id: rail

    property AdaptiveScaffoldState logic: null

    color: AppTheme.colors.surface

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: frame.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Item {
            id: frame

            width: scroller.width
            // At least the rail's height, so the trailing buttons stand at the bottom.
            height: Math.max(scroller.height, leading.y + leading.height + 16 + trailing.height + 12)

            Column {
                id: leading

                y: 8
                width: parent.width
                spacing: 0

                ToolButton {
                    objectName: "nav-toggle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: 48
                    implicitHeight: 48
                    contentItem: AppIcon {
                        name: "menu"
                        color: AppTheme.colors.onSurfaceVariant
                    }
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: "Perluas menu"
                    Accessible.name: "Perluas menu"
                    Accessible.onPressAction: clicked()
                    onClicked: if (rail.logic) rail.logic.toggleRail()
                }

                Item {
                    width: 1
                    height: 8
                }

                Repeater {
                    objectName: "railDestinations"
                    model: rail.logic ? rail.logic.destinations : []

                    delegate: RailDestinationButton {}
                }
            }

            Column {
                id: trailing

                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                width: parent.width
                spacing: 0

                ThemeModeCycleButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                }

                ToolButton {
                    objectName: "railPrivacyButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: 48
                    implicitHeight: 48
                    contentItem: AppIcon {
                        name: "privacy_tip"
                        outlined: true
                        color: AppTheme.colors.onSurfaceVariant
                    }
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: "Kebijakan Privasi"
                    Accessible.name: "Kebijakan Privasi"
                    Accessible.onPressAction: clicked()
                    onClicked: AppSessionActions.openPrivacyPolicy()
                }

                ToolButton {
                    objectName: "railLogoutButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: 48
                    implicitHeight: 48
                    contentItem: AppIcon {
                        name: "logout"
                        color: AppTheme.colors.error
                    }
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: "Keluar"
                    Accessible.name: "Keluar"
                    Accessible.onPressAction: clicked()
                    onClicked: AppSessionActions.performLogout()
                }
            }
        }
    }
}
