import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The collapsed navigation of wide windows: the expand button, one icon per
// destination the role offers (its label as tooltip), and at the bottom the
// theme mode, the privacy policy and sign-out. Scrolls when the window is
// too short for all of it, with a thin mark of its scroll bar showing, and
// brings the entry that takes the keyboard focus into view. A snack bar
// across the window's foot does not hide an entry: the entries stand above
// it while it shows.
Rectangle {
    id: rail

    property AdaptiveScaffoldState logic: null

    color: AppTheme.colors.surface

    Flickable {
        id: scroller

        objectName: "railScroller"
        anchors.fill: parent
        anchors.bottomMargin: SnackBarHost.coveredHeight
        contentWidth: width
        contentHeight: frame.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        // The focused entry stays in view when a snack bar takes room from the rail.
        onHeightChanged: FocusScroller.bringIntoView(scroller, rail.Window.activeFocusItem)

        ScrollBar.vertical: ScrollBar {
            objectName: "railScrollBar"
            // Not while the rail is still being laid out (no height yet): the mark
            // would show, then linger for seconds on a rail that needs none.
            policy: scroller.height > 0 && scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                                                   : ScrollBar.AsNeeded
            // A thin mark that only tells that there is more: the wheel, a drag and
            // the focus moving along scroll the entries.
            interactive: false
        }

        Connections {
            target: rail.Window.window

            function onActiveFocusItemChanged() {
                FocusScroller.bringIntoView(scroller, rail.Window.activeFocusItem)
            }
        }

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

                IconButton {
                    objectName: "nav-toggle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconName: "menu"
                    label: "Perluas menu"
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

                IconButton {
                    objectName: "railPrivacyButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconName: "privacy_tip"
                    iconOutlined: true
                    label: "Kebijakan Privasi"
                    onClicked: AppSessionActions.openPrivacyPolicy()
                }

                IconButton {
                    objectName: "railLogoutButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconName: "logout"
                    iconColor: AppTheme.colors.error
                    label: "Keluar"
                    onClicked: AppSessionActions.performLogout()
                }
            }
        }
    }
}
