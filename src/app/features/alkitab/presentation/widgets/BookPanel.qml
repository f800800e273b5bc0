import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The book posture's left half: every book, and under the chosen one its
// chapters as chips.
Pane {
    id: panel

    property list<string> bookNames
    property int bookIndex: -1
    property list<string> chapters
    property int chapterIndex: -1

    signal bookChosen(int index)
    signal chapterChosen(int index)

    padding: 0
    Material.background: AppTheme.colors.surfaceContainerLow

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            width: panel.width

            Repeater {
                model: panel.bookNames

                delegate: BookPanelEntry {
                    width: panel.width
                    selected: index === panel.bookIndex
                    chapters: selected ? panel.chapters : []
                    chapterIndex: panel.chapterIndex
                }

                onItemAdded: (index, item) => {
                    item.chosen.connect(panel.bookChosen)
                    item.chapterChosen.connect(panel.chapterChosen)
                }
            }
        }
    }
}
