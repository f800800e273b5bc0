import QtQuick
import Orvelia

// One emoji of the picker's grid, marked while it is the keyboard's
// choice; a tap chooses it.
Item {
    id: cell

    required property string emoji
    required property string name
    required property int index
    readonly property bool current: GridView.isCurrentItem && GridView.view !== null && GridView.view.activeFocus

    objectName: "emojiCell"
    width: 44
    height: 44
    Accessible.role: Accessible.Button
    Accessible.name: name

    // A tap chooses the emoji through the grid's model.
    TapHandler {
        onTapped: {
            cell.GridView.view.currentIndex = cell.index
            cell.GridView.view.model.choose(cell.index)
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: 8
        color: cell.current ? AppTheme.colors.secondaryContainer : "transparent"
        border.width: cell.current ? 2 : 0
        border.color: AppTheme.colors.primary
    }

    Text {
        anchors.centerIn: parent
        text: cell.emoji
        textFormat: Text.PlainText
        font.family: "Noto Color Emoji"
        font.pixelSize: 26
    }
}
