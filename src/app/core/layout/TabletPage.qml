import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A vertically scrolling page body with the standard padding (24 on a
// tablet, 16 otherwise, or `padding` when given). On a tablet a form stands
// in a card at most 480 wide, centred in the window; content and wide pages
// are limited to 760 and 1080 and aligned to the top centre. On a phone the
// content fills the width.
//
// The content goes into a Column: give each child `width: parent.width`.
Flickable {
    id: page

    default property alias content: body.data
    property int pageWidth: PageWidth.Content
    // Zero or more replaces the standard padding on all sides.
    property real padding: -1

    readonly property bool isTablet: WindowSize.isTablet(Window.width)
    readonly property bool showsCard: isTablet && pageWidth === PageWidth.Form
    readonly property real effectivePadding: PageFrame.padding(isTablet, padding)
    readonly property real cardPadding: showsCard ? 32 : 0

    contentWidth: width
    contentHeight: frame.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    ScrollBar.vertical: ScrollBar {}

    // A field or button reached with the keyboard scrolls into view.
    Connections {
        target: page.Window.window

        function onActiveFocusItemChanged() {
            FocusScroller.bringIntoView(page, page.Window.activeFocusItem)
        }
    }

    Item {
        id: frame

        readonly property real minBodyHeight: PageFrame.bodyMinHeight(page.height, page.effectivePadding,
                                                                       page.effectivePadding)

        width: page.width
        height: Math.max(minBodyHeight, card.height) + 2 * page.effectivePadding

        Rectangle {
            id: card

            objectName: "tabletPageCard"
            width: page.isTablet
                   ? PageFrame.constrainedWidth(page.width - 2 * page.effectivePadding,
                                                PageWidth.maxWidth(page.pageWidth))
                   : Math.max(0, page.width - 2 * page.effectivePadding)
            height: body.implicitHeight + 2 * page.cardPadding
            x: (frame.width - width) / 2
            y: page.effectivePadding + (page.showsCard ? Math.max(0, (frame.minBodyHeight - height) / 2) : 0)
            color: page.showsCard ? AppTheme.colors.surfaceContainerLow : "transparent"
            radius: page.showsCard ? 20 : 0
            border.width: page.showsCard ? 1 : 0
            border.color: AppTheme.colors.outlineVariant

            Column {
                id: body

                objectName: "tabletPageBody"
                x: page.cardPadding
                y: page.cardPadding
                width: card.width - 2 * page.cardPadding
            }
        }
    }
}
