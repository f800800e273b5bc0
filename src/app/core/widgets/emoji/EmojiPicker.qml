import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// An emoji picker panel: the category bar on top (recently used first,
// "No Recents" while there are none), the emoji grid, and a bottom bar with
// the search by English name and the skin tone. Arrows move in the grid,
// Enter chooses; a tap chooses too. `chosen` carries the emoji.
//
//     EmojiPicker { height: 300; onChosen: (emoji) => … }
//
// By default the grid holds as many cells of 44 as fit, emoji at 26, on no
// background of its own, with the search. A host may ask for a fixed
// number of columns, a larger emoji, a background, and no search.
FocusScope {
    id: picker

    readonly property alias model: emojis
    property bool searching: false
    // Emoji per row; 0 for as many cells as fit.
    property int columns: 0
    // The emoji's size; a cell leaves 9 around it, so cells too narrow for
    // it show it smaller.
    property int emojiSize: 26
    // Whether the bottom bar offers the search by name.
    property bool searchable: true
    // Behind the category bar, the grid and the bottom bar.
    property color backgroundColor: "transparent"

    signal chosen(string emoji)

    function pick(row) {
        emojis.choose(row)
    }

    // Starts afresh: no query, the grid at its first emoji with the focus.
    function reset() {
        searchField.text = ""
        picker.searching = false
        grid.currentIndex = 0
        grid.positionViewAtBeginning()
        grid.forceActiveFocus()
    }

    objectName: "emojiPicker"
    implicitWidth: 360
    implicitHeight: 300

    EmojiPickerModel {
        id: emojis

        query: picker.searchable && picker.searching ? searchField.text : ""
        onChosen: (emoji) => picker.chosen(emoji)
    }

    Rectangle {
        anchors.fill: parent
        color: picker.backgroundColor
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: categoryBar

            objectName: "emojiCategories"
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            orientation: ListView.Horizontal
            interactive: contentWidth > width
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: emojis.categories
            currentIndex: emojis.category
            highlightFollowsCurrentItem: false
            keyNavigationEnabled: false
            onCurrentIndexChanged: {
                emojis.category = currentIndex
                grid.currentIndex = 0
                grid.positionViewAtBeginning()
            }

            delegate: EmojiCategoryButton {
                width: Math.max(36, ListView.view.width / Math.max(1, ListView.view.count))
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: AppTheme.colors.outlineVariant
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            GridView {
                id: grid

                objectName: "emojiGrid"
                anchors.fill: parent
                // Cells of the emoji plus 9 around it (44 for the default
                // 26), or the width shared by the columns asked for; the
                // columns centred.
                readonly property int cellSize: picker.emojiSize + 18
                readonly property int columnCount: picker.columns > 0 ? picker.columns
                                                                      : Math.max(1, Math.floor(width / cellSize))
                cellWidth: picker.columns > 0 ? Math.max(1, Math.floor(width / picker.columns)) : cellSize
                cellHeight: cellSize
                leftMargin: Math.max(0, (width - columnCount * cellWidth) / 2)
                clip: true
                focus: true
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                model: emojis
                currentIndex: 0
                Accessible.role: Accessible.List
                Accessible.name: "Emoji"
                ScrollBar.vertical: ScrollBar {}

                delegate: EmojiCell {}

                Keys.onReturnPressed: picker.pick(grid.currentIndex)
                Keys.onEnterPressed: picker.pick(grid.currentIndex)
            }

            Label {
                objectName: "emojiNoRecents"
                anchors.centerIn: parent
                visible: emojis.showsNoRecents
                text: "No Recents"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14)
                color: AppTheme.colors.onSurfaceVariant
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: AppTheme.colors.outlineVariant
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            spacing: 4

            IconButton {
                objectName: "emojiSearchButton"
                visible: picker.searchable
                iconName: picker.searching ? "close" : "search"
                label: picker.searching ? "Tutup pencarian emoji" : "Cari emoji"
                onClicked: {
                    picker.searching = !picker.searching
                    if (picker.searching) {
                        searchField.forceActiveFocus()
                    } else {
                        searchField.text = ""
                        grid.forceActiveFocus()
                    }
                }
            }

            TextField {
                id: searchField

                objectName: "emojiSearchField"
                Layout.fillWidth: true
                visible: picker.searchable && picker.searching
                placeholderText: "Search"
                inputMethodHints: Qt.ImhNoPredictiveText
                font: AppTheme.bodyFont(14)
                Accessible.name: "Cari emoji"
                onTextChanged: grid.currentIndex = 0
                Keys.onDownPressed: grid.forceActiveFocus()
                Keys.onReturnPressed: {
                    if (emojis.count > 0)
                        picker.pick(grid.currentIndex)
                }
            }

            Item {
                Layout.fillWidth: true
                visible: !(picker.searchable && picker.searching)
            }

            AbstractButton {
                id: toneButton

                objectName: "emojiSkinTone"
                implicitWidth: 44
                implicitHeight: 44
                focusPolicy: Qt.StrongFocus
                Accessible.name: emojis.skinToneName
                Accessible.onPressAction: clicked()
                onClicked: emojis.skinTone = (emojis.skinTone + 1) % 6

                contentItem: Text {
                    text: emojis.skinToneSample
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: "Noto Color Emoji"
                    font.pixelSize: 22
                }
                background: Rectangle {
                    radius: width / 2
                    color: toneButton.hovered ? AppTheme.colors.surfaceContainerHighest : "transparent"

                    FocusRing {
                        shown: toneButton.visualFocus
                        shapeRadius: parent.radius
                    }
                }

                AppToolTip {
                    visible: toneButton.hovered
                    text: emojis.skinToneName
                }
            }
        }
    }
}
