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

    // The grid's cell, whose size the picker sets.
    readonly property GridView grid: GridView.view as GridView

    objectName: "emojiCell"
    width: grid ? grid.cellWidth : 44
    height: grid ? grid.cellHeight : 44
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
        // 9 free around the emoji: 26 in a cell of 44.
        font.pixelSize: Math.max(1, Math.min(cell.width, cell.height) - 18)
    }
}
