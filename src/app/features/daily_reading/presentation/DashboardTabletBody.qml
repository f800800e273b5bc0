import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// The dashboard from 600 wide: one page that scrolls as a whole, at most
// 1080 wide in the middle, with the welcome panel, the invitations and the
// groups in a grid of up to three columns (three from 1000 of width, two
// from 600). The page is a list of the grid's rows: only the rows in and
// near view are made, and those far out of sight are let go. The grid holds
// the cards the dashboard shows, which grow as the page is scrolled.
ListView {
    id: frame

    required property DashboardScreenState dashboard
    readonly property real padding: PageFrame.padding(true)
    // The width of the welcome panel, the headings and the grid.
    readonly property real bodyWidth: PageFrame.constrainedWidth(width - 2 * padding,
                                                                 PageWidth.maxWidth(PageWidth.Wide))
    readonly property alias columns: rows.columns
    // The rows of the grid, for the rows and cards the list makes.
    readonly property alias grid: rows

    objectName: "dashboardTabletBody"
    clip: true
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    // The cards take the arrow keys no more than the rest of the page, and
    // no row is held as the current one once it is out of sight.
    keyNavigationEnabled: false
    currentIndex: -1
    topMargin: padding
    bottomMargin: padding
    leftMargin: (width - bodyWidth) / 2
    rightMargin: leftMargin
    spacing: rows.spacing

    ScrollBar.vertical: ScrollBar {}

    // A card or button reached with the keyboard scrolls into view.
    Connections {
        target: frame.Window.window

        function onActiveFocusItemChanged() {
            FocusScroller.bringIntoView(frame, frame.Window.activeFocusItem)
        }
    }

    // Further cards are made as the page nears its end.
    function reportView() {
        if (frame.dashboard)
            frame.dashboard.viewMoved(frame.contentY - frame.originY + frame.height, frame.height,
                                      frame.contentHeight)
    }
    // The page opens at its top and stays there while the welcome panel
    // and the invitations above the grid come in and grow (they grow
    // upwards, above the rows), until the reader scrolls away from it.
    property bool atTop: true
    onContentYChanged: {
        frame.atTop = frame.contentY <= frame.originY - frame.topMargin + 0.5
        reportView()
    }
    onOriginYChanged: {
        if (frame.atTop)
            frame.contentY = frame.originY - frame.topMargin
        reportView()
    }
    onContentHeightChanged: reportView()
    onHeightChanged: reportView()

    model: GridRows {
        id: rows

        source: frame.dashboard.groups
        width: frame.bodyWidth
        spacing: 12
        threeColumnWidth: 1000
    }

    header: Column {
        id: head

        readonly property DashboardTabletBody page: ListView.view as DashboardTabletBody

        width: head.page?.bodyWidth ?? 0

        Rectangle {
            objectName: "dashboardWelcome"
            width: parent.width
            implicitHeight: welcome.implicitHeight + 40
            radius: 16
            color: AppTheme.brand.navy

            RowLayout {
                id: welcome

                x: 24
                y: 20
                width: parent.width - 48
                spacing: 16

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Label {
                        Layout.fillWidth: true
                        text: "Selamat Datang,"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(15)
                        color: AppTheme.brand.onNavy
                        opacity: 0.85
                    }
                    Label {
                        objectName: "dashboardUserName"
                        Layout.fillWidth: true
                        text: head.page?.dashboard.userName ?? ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: AppTheme.titleFont(26)
                        color: AppTheme.brand.onNavy
                    }
                }

                AppIcon {
                    name: "phone"
                    size: 18
                    color: AppTheme.brand.onNavy
                }
                Label {
                    objectName: "dashboardUserPhone"
                    text: head.page?.dashboard.userPhone ?? ""
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(15)
                    color: AppTheme.brand.onNavy
                }
            }
        }

        Item {
            width: parent.width
            height: 16
        }

        PendingInvitationList {
            width: parent.width
            dashboard: head.page?.dashboard ?? null
        }

        Label {
            objectName: "dashboardGroupsHeading"
            width: parent.width
            bottomPadding: 12
            text: "Grup OVL Anda"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(20)
            color: AppTheme.displayTextColor
        }

        DashboardEmptyGroups {
            width: parent.width
            visible: head.page?.dashboard.groupCount === 0
        }
    }

    // One row of the grid: its cards side by side, the row as tall as the
    // tallest.
    delegate: Row {
        id: gridRow

        required property int index
        required property int firstEntry
        readonly property DashboardTabletBody page: ListView.view as DashboardTabletBody

        objectName: "dashboardGroupRow"
        spacing: gridRow.page?.grid.spacing ?? 0
        // Tab goes on to the next row, whichever of them was made first.
        onParentChanged: FocusScroller.placeInListOrder(gridRow)

        Repeater {
            model: ListSlice {
                source: gridRow.page?.dashboard.groups ?? null
                first: gridRow.firstEntry
                count: gridRow.page?.grid.columns ?? 0
            }

            DashboardGroupCard {}

            onItemAdded: (index, card) => card.width = Qt.binding(() => gridRow.page?.grid.tileWidth ?? 0)
        }
    }

    // Room below the last cards for the help button.
    footer: Item {
        id: foot

        readonly property DashboardTabletBody page: ListView.view as DashboardTabletBody

        width: foot.page?.bodyWidth ?? 0
        height: 88
    }
}
