import QtQuick
import Orvelia

// A row of filter chips that scrolls sideways. A chip chosen from the
// keyboard keeps the focus when the row is built anew after the choice.
Flickable {
    id: row

    // {"key", "label", "color", "textColor", "selected", "icon"?} per chip.
    property var chips: []
    property string focusKey: "\u0000"

    signal chosen(string key)

    implicitHeight: 40
    contentWidth: chipRow.implicitWidth + 32
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: chipRow

        x: 16
        y: 3
        spacing: 8

        Repeater {
            model: row.chips
            delegate: FilterChip {
                required property var modelData

                chipData: modelData
            }
            onItemAdded: (index, item) => {
                item.clicked.connect(() => {
                    row.focusKey = item.activeFocus ? item.chipData.key : "\u0000"
                    row.chosen(item.chipData.key)
                })
                if (item.chipData.key === row.focusKey)
                    item.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }
}
