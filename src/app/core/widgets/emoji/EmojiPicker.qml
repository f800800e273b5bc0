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
FocusScope {
    id: picker

    readonly property alias model: emojis
    property bool searching: false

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

        query: picker.searching ? searchField.text : ""
        onChosen: (emoji) => picker.chosen(emoji)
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
                // Cells of 44, the columns centred.
                cellWidth: 44
                cellHeight: 44
                leftMargin: Math.max(0, (width - Math.max(1, Math.floor(width / 44)) * 44) / 2)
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
                visible: picker.searching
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
                visible: !picker.searching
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
