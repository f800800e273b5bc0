import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The book posture's left half: every book, and under the chosen one its
// chapters as chips.
Pane {
    id: panel

    property var bookNames: []
    property int bookIndex: -1
    property var chapters: []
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

                delegate: BookPanelEntry {}

                onItemAdded: (index, item) => {
                    item.width = Qt.binding(() => panel.width)
                    item.selected = Qt.binding(() => index === panel.bookIndex)
                    item.chapters = Qt.binding(() => index === panel.bookIndex ? panel.chapters : [])
                    item.chapterIndex = Qt.binding(() => panel.chapterIndex)
                    item.chosen.connect(panel.bookChosen)
                    item.chapterChosen.connect(panel.chapterChosen)
                }
            }
        }
    }
}
