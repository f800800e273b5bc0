import QtQuick
import QtQuick.Controls
import Orvelia

// One day of a week row: its icon, the whole area tappable; opens the day's
// sheet through `activated`.
ItemDelegate {
    id: cell

    required property var modelData
    required property int index
    property real iconSize: 22
    property bool tablet: false

    signal dayActivated(int day)

    objectName: "calendar-cell"
    // On phones the cells touch: each carries the 8 across and 6 down that
    // separate the icons.
    width: tablet ? 34 : iconSize + 8
    height: tablet ? 34 : iconSize + 6
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.name: modelData.accessibleName
    Accessible.role: Accessible.Button
    Accessible.onPressAction: cell.dayActivated(cell.index)
    Keys.onReturnPressed: cell.dayActivated(cell.index)
    Keys.onEnterPressed: cell.dayActivated(cell.index)
    Keys.onSpacePressed: cell.dayActivated(cell.index)
    onClicked: cell.dayActivated(cell.index)

    background: Rectangle {
        radius: 8
        color: cell.down ? AppTheme.colors.surfaceContainerHigh : "transparent"
        border.width: cell.visualFocus ? 2 : 0
        border.color: AppTheme.colors.primary
    }

    contentItem: Item {
        MemberStatisticsDayIcon {
            x: cell.tablet ? (parent.width - width) / 2 : 0
            y: cell.tablet ? (parent.height - height) / 2 : 0
            icon: cell.modelData
            size: cell.iconSize
        }
    }
}
