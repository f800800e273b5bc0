import QtQuick
import Orvelia

// One recommended emoji of the icon picker's strip: on a rounded tint while
// it is the current icon, ringed while the keyboard is on it; a tap picks it.
Item {
    id: cell

    required property string emoji
    required property bool selected
    required property int index
    readonly property bool keyboardCurrent: ListView.isCurrentItem && ListView.view !== null && ListView.view.activeFocus

    objectName: "iconPickerCell"
    width: 44
    height: 48
    Accessible.role: Accessible.Button
    Accessible.name: "Ikon " + emoji
    Accessible.selected: selected
    Accessible.onPressAction: cell.ListView.view.model.pickAt(cell.index)

    TapHandler {
        onTapped: {
            cell.ListView.view.currentIndex = cell.index
            cell.ListView.view.model.pickAt(cell.index)
        }
    }

    Rectangle {
        objectName: "iconPickerCellBackground"
        anchors.fill: parent
        anchors.margins: 2
        radius: 10
        color: cell.selected ? AppTheme.colors.secondaryContainer : "transparent"

        FocusRing {
            shown: cell.keyboardCurrent
            shapeRadius: parent.radius
            gap: 0
        }
    }

    Text {
        anchors.centerIn: parent
        text: cell.emoji
        textFormat: Text.PlainText
        font.family: "Noto Color Emoji"
        font.pixelSize: 26
    }
}
