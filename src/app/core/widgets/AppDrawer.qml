import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The drawer's content: the signed-in user on the brand's navy, the
// destinations of the user's role, the privacy policy and sign-out, and
// the application's version. Inside the sliding drawer (`embedded` false)
// a choice closes the drawer first; inside the sidebar it lies flat.
Rectangle {
    id: appDrawer

    property string currentRoute
    property bool embedded: false

    readonly property AppDrawerState drawerState: logic

    // The sliding drawer should close (not emitted when embedded).
    signal closeRequested()

    function chooseDestination(path) {
        if (!embedded)
            closeRequested()
        logic.choose(path)
    }

    function openPrivacyPolicy() {
        if (!embedded)
            closeRequested()
        AppSessionActions.openPrivacyPolicy()
    }

    function signOut() {
        if (!embedded)
            closeRequested()
        AppSessionActions.performLogout()
    }

    objectName: "appDrawer"
    color: AppTheme.colors.surface
    implicitWidth: 304

    AppDrawerState {
        id: logic

        currentRoute: appDrawer.currentRoute
    }

    ColumnLayout {
        anchors.fill: parent
        // Beside the pages, a snack bar across the window's foot hides none of the entries.
        anchors.bottomMargin: appDrawer.embedded ? SnackBarHost.coveredHeight : 0
        spacing: 0

        Rectangle {
            objectName: "drawerHeader"
            Layout.fillWidth: true
            implicitHeight: headerContent.implicitHeight + 36
            color: AppTheme.brand.navy

            Column {
                id: headerContent

                x: 20
                y: 18
                width: parent.width - 40
                spacing: 0

                UserAvatar {
                    objectName: "drawerAvatar"
                    width: 64
                    height: 64
                    source: logic.pictureAddress
                    initials: logic.initials
                    backdrop: AppTheme.brand.navy
                }

                Item {
                    width: 1
                    height: 12
                }

                Label {
                    objectName: "drawerUserName"
                    width: parent.width
                    text: logic.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.titleFont(18)
                    color: AppTheme.brand.onNavy
                }

                Label {
                    objectName: "drawerUserPhone"
                    width: parent.width
                    topPadding: 2
                    text: logic.phone
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.brand.onNavy
                    opacity: 0.8
                }
            }

            ThemeModeCycleButton {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: 12
                anchors.rightMargin: 8
                iconColor: AppTheme.brand.onNavy
                focusColor: AppTheme.brand.onNavy
            }
        }

        Flickable {
            id: entries

            objectName: "drawerEntries"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: entryColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            onHeightChanged: FocusScroller.bringIntoView(entries, appDrawer.Window.activeFocusItem)

            // Always shown while the entries do not all fit.
            ScrollBar.vertical: ScrollBar {
                objectName: "drawerScrollBar"
                // Not while the list is still being laid out (no height yet): the mark
                // would show, then linger for seconds on a list that needs none.
                policy: entries.height > 0 && entries.contentHeight > entries.height ? ScrollBar.AlwaysOn
                                                                                     : ScrollBar.AsNeeded
                // A thin mark that only tells that there is more: the wheel, a drag and
                // the focus moving along scroll the entries.
                interactive: false
            }

            Connections {
                target: appDrawer.Window.window

                function onActiveFocusItemChanged() {
                    FocusScroller.bringIntoView(entries, appDrawer.Window.activeFocusItem)
                }
            }

            Column {
                id: entryColumn

                width: entries.width
                topPadding: 8
                bottomPadding: 8

                Repeater {
                    objectName: "drawerDestinations"
                    model: logic.destinations

                    delegate: AppDrawerTile {
                        required property var modelData

                        objectName: "drawerDestination:" + modelData.path
                        iconName: selected ? modelData.selectedIcon : modelData.icon
                        iconOutlined: !selected
                        label: modelData.label
                        selected: modelData.selected
                    }

                    onItemAdded: (index, item) => item.activated.connect(() => appDrawer.chooseDestination(
                                                                              logic.destinations[index].path))
                }

                AppDrawerTile {
                    objectName: "drawerPrivacy"
                    iconName: "privacy_tip"
                    label: "Kebijakan Privasi"
                    onActivated: appDrawer.openPrivacyPolicy()
                }

                Rectangle {
                    x: 28
                    width: parent.width - 56
                    height: 1
                    color: AppTheme.colors.outlineVariant
                }

                Item {
                    width: 1
                    height: 4
                }

                AppDrawerTile {
                    objectName: "drawerLogout"
                    iconName: "logout"
                    iconOutlined: false
                    label: "Keluar"
                    destructive: true
                    enabled: !AppSessionActions.signingOut
                    onActivated: appDrawer.signOut()
                }
            }
        }

        Label {
            objectName: "drawerVersion"
            Layout.fillWidth: true
            padding: 16
            horizontalAlignment: Text.AlignHCenter
            text: logic.versionText
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(11)
            color: AppTheme.colors.outline
        }
    }
}
