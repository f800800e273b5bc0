import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The frame of every top-level page: the app bar across the top, then the
// navigation and the page's body. Below 600 the navigation is a drawer that
// slides over the page (the app bar's menu button or a swipe from the
// edge); wider windows show the icon rail or, expanded, the 280-px sidebar.
//
//     AdaptiveScaffold {
//         currentRoute: "/groups"
//         title: "Grup OVL"
//         floatingActionButton: FloatingButton { ... }   // optional
//         fabLocation: "startFloat"                        // or "endFloat", "centerFloat"
//         <the body's items>
//     }
//
// The body is made once and only moves when the navigation changes, so its
// state (typed text, scroll positions, loaded data) survives a resize.
Page {
    id: scaffold

    // The page's destination path, for the selection in the rail and drawer.
    property string currentRoute
    // Items at the end of the app bar (icon buttons).
    property list<Item> actions
    property Item floatingActionButton: null
    property string fabLocation: "endFloat"
    // A bar below the body, across the whole width.
    property Item bottomBar: null
    property color backgroundColor: AppTheme.colors.surface
    // The top bar's height and its title's size; a page on a small screen
    // may ask for a lower bar.
    property int appBarHeight: AppTheme.appBarHeight
    property int titleSize: 22
    // The title centred in the bar instead of at its start.
    property bool centerTitle: false

    default property alias body: bodyHost.data
    readonly property Item bodyItem: bodyHost
    readonly property AdaptiveScaffoldState layoutState: logic

    function openDrawer() {
        if (logic.compact)
            drawer.open()
    }

    function placeFloatingActionButton() {
        if (floatingActionButton)
            floatingActionButton.parent = fabSlot
    }

    function placeActions() {
        for (let i = 0; i < actions.length; ++i)
            actions[i].parent = actionRow
    }

    padding: 0
    background: Rectangle {
        color: scaffold.backgroundColor
    }
    header: standardAppBar
    footer: scaffold.bottomBar

    onFloatingActionButtonChanged: placeFloatingActionButton()
    onActionsChanged: placeActions()
    Component.onCompleted: {
        placeFloatingActionButton()
        placeActions()
    }

    AdaptiveScaffoldState {
        id: logic

        windowWidth: scaffold.Window.width
        currentRoute: scaffold.currentRoute
        fabLocation: scaffold.fabLocation

        onLayoutChanged: {
            if (!compact)
                drawer.close()
        }
    }

    ToolBar {
        id: standardAppBar

        objectName: "adaptiveAppBar"
        height: scaffold.appBarHeight
        // Material 3 top bars are flat and take the page's surface.
        Material.elevation: 0
        Material.background: scaffold.backgroundColor

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: logic.compact ? 4 : 16
            anchors.rightMargin: 8
            spacing: 4

            IconButton {
                objectName: "drawerButton"
                visible: logic.compact
                iconName: "menu"
                iconColor: AppTheme.colors.onSurface
                label: "Buka menu navigasi"
                onClicked: drawer.open()
            }

            Label {
                objectName: "appBarTitle"
                Layout.fillWidth: true
                Layout.leftMargin: logic.compact ? 4 : 0
                text: scaffold.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: scaffold.centerTitle ? Text.AlignHCenter : Text.AlignLeft
                font: AppTheme.titleFont(scaffold.titleSize)
                color: AppTheme.displayTextColor
            }

            Row {
                id: actionRow

                objectName: "appBarActions"
                spacing: 0
            }
        }

        // A hairline keeps the bar apart from a body of the same colour.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: AppTheme.colors.outlineVariant
        }
    }

    AppNavigationRail {
        objectName: "navigationRail"
        visible: logic.showsRail
        width: logic.navigationWidth
        height: parent.height
        logic: logic
    }

    Loader {
        id: sidebarLoader

        // Made anew each time the sidebar shows, so its drawer reads the user again.
        active: logic.showsSidebar
        width: logic.navigationWidth
        height: parent.height
        sourceComponent: sidebarComponent

        onLoaded: {
            item.currentRoute = Qt.binding(() => scaffold.currentRoute)
            item.toggleRequested.connect(logic.toggleRail)
        }
    }

    Component {
        id: sidebarComponent

        AppSidebar {}
    }

    Rectangle {
        objectName: "navigationDivider"
        visible: !logic.compact
        x: logic.navigationWidth
        width: 1
        height: parent.height
        color: AppTheme.colors.outlineVariant
    }

    Item {
        id: bodyHost

        objectName: "adaptiveBody"
        x: logic.compact ? 0 : logic.navigationWidth + 1
        width: parent.width - x
        height: parent.height
        clip: true
    }

    Item {
        id: fabSlot

        objectName: "fabSlot"
        readonly property Item button: scaffold.floatingActionButton
        readonly property real margin: 16

        visible: button !== null
        width: button ? button.width : 0
        height: button ? button.height : 0
        x: logic.fabAlignment === AdaptiveScaffoldState.FabStart
           ? bodyHost.x + margin
           : logic.fabAlignment === AdaptiveScaffoldState.FabCenter
             ? bodyHost.x + (bodyHost.width - width) / 2
             : parent.width - width - margin
        y: parent.height - height - margin
        z: 2
    }

    Drawer {
        id: drawer

        objectName: "navigationDrawer"
        edge: Qt.LeftEdge
        width: Math.min(304, scaffold.width * 0.85)
        height: scaffold.Window.height
        interactive: logic.compact
        padding: 0
        // The keyboard moves into the drawer while it is open.
        focus: true

        property Item content: null

        // Made anew on each opening, so it shows the user as stored now.
        onAboutToShow: {
            if (content)
                return
            content = drawerComponent.createObject(drawer.contentItem, { currentRoute: scaffold.currentRoute })
            if (content)
                content.closeRequested.connect(drawer.close)
        }
        onClosed: {
            if (content) {
                content.destroy()
                content = null
            }
        }
    }

    Component {
        id: drawerComponent

        AppDrawer {
            anchors.fill: parent
            embedded: false
        }
    }
}
