import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// One book of the book panel; the chosen one shows its chapters as chips.
Column {
    id: entry

    required property string modelData
    required property int index
    property bool selected: false
    property var chapters: []
    property int chapterIndex: -1

    signal chosen(int index)
    signal chapterChosen(int index)

    objectName: "bookEntry:" + index

    ItemDelegate {
        width: entry.width
        height: 40
        highlighted: entry.selected
        Material.foreground: entry.selected ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurface
        background: Rectangle {
            color: entry.selected ? AppTheme.colors.secondaryContainer : "transparent"
        }
        contentItem: Label {
            text: entry.modelData
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14, Font.DemiBold)
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: entry.selected ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurface
        }
        Accessible.name: entry.modelData
        onClicked: entry.chosen(entry.index)
    }

    Flow {
        objectName: "chapterChips"
        visible: entry.chapters.length > 0
        width: entry.width
        leftPadding: 12
        rightPadding: 12
        topPadding: 6
        bottomPadding: 6
        spacing: 6

        Repeater {
            model: entry.chapters

            delegate: ChapterChip {}

            onItemAdded: (index, item) => {
                item.checked = Qt.binding(() => index === entry.chapterIndex)
                item.chosen.connect(entry.chapterChosen)
            }
        }
    }
}
