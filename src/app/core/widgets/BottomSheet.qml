import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A modal bottom sheet: a panel rising from the bottom edge of the window
// over a scrim, with a drag handle, at most 640 wide and centred on wide
// windows, as tall as its content up to 90 % of the window, scrolling
// beyond. Escape, a tap on the scrim or a downward drag of the handle
// closes it.
//
//     BottomSheet {
//         id: sheet
//         accessibleName: "Filter Grup"
//         Label { text: "Filter Grup"; textFormat: Text.PlainText }
//         ...                      // laid out in a column, full width
//     }
//     sheet.open()
//
// The content is made once with the sheet; reset what it shows in
// `onAboutToShow` when every opening should start afresh.
Popup {
    id: sheet

    default property alias content: column.data
    // Read by screen readers for the sheet as a whole.
    property string accessibleName
    // Space around the content, inside the sheet.
    property real contentPadding: 24
    // The sheet's own colour, behind the handle and the content.
    property color sheetColor: AppTheme.colors.surfaceContainerLow
    readonly property real maxSheetWidth: 640

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: parent ? Math.min(parent.width, maxSheetWidth) : maxSheetWidth
    height: parent ? Math.min(implicitHeight, parent.height * 0.9) : implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: restingY
    implicitHeight: handle.height + column.implicitHeight + contentPadding

    // The slide sets `y` itself, which ends its binding: the rise goes to
    // the sheet's place as it is at that opening, and once risen the sheet
    // follows the window's edge again.
    readonly property real restingY: parent ? parent.height - height : 0
    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; to: sheet.restingY; duration: AppTheme.animationDuration; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: sheet.parent ? sheet.parent.height : 0; duration: AppTheme.animationDuration; easing.type: Easing.InCubic }
    }
    onOpened: y = Qt.binding(() => sheet.restingY)

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.32)
    }

    background: Rectangle {
        color: sheet.sheetColor
        radius: 28

        // Square lower corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    // The sheet's body: the handle over the scrolling content. A property
    // of its own, so that the ids inside it resolve at once.
    readonly property Item frame: Item {
        Item {
            id: handle

            Accessible.role: Accessible.Dialog
            Accessible.name: sheet.accessibleName

            width: parent.width
            height: 36

            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: AppTheme.colors.onSurfaceVariant
                opacity: 0.4
            }

            DragHandler {
                id: drag

                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onActiveChanged: {
                    if (!active && drag.translation.y > 48)
                        sheet.close()
                }
            }
        }

        Flickable {
            id: flick

            anchors.top: handle.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentWidth: width
            contentHeight: column.implicitHeight + sheet.contentPadding
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column

                x: sheet.contentPadding
                width: flick.width - 2 * sheet.contentPadding
                spacing: 12
            }

            // Keeps the field with the keyboard focus in view.
            Connections {
                target: flick.Window.window
                function onActiveFocusItemChanged() {
                    if (sheet.opened)
                        FocusScroller.bringIntoView(flick, flick.Window.activeFocusItem)
                }
            }
        }
    }

    contentItem: frame
}
