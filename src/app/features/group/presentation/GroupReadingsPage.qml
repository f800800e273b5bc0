import QtQuick
import QtQuick.Controls
import Orvelia

// The readings page of a group: a card for each reading due by now,
// unattended ones first (oldest first), then the attended ones (newest
// first). A card opens its reading.
Item {
    id: readings

    property GroupDetailScreenState screen: null
    readonly property bool wide: width >= 600

    objectName: "groupReadingsPage"

    Label {
        objectName: "readingsEmpty"
        anchors.centerIn: parent
        visible: cards.count === 0
        text: "Belum ada bacaan."
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(14)
        color: AppTheme.colors.onSurfaceVariant
    }

    ListView {
        id: cards

        objectName: "readingCards"
        anchors.fill: parent
        topMargin: readings.wide ? 16 : 20
        bottomMargin: 16
        leftMargin: readings.wide ? 12 : 16
        rightMargin: readings.wide ? 12 : 16
        spacing: readings.wide ? 14 : 18
        clip: true
        currentIndex: -1
        keyNavigationEnabled: false
        model: readings.screen ? readings.screen.readingCards : []
        ScrollBar.vertical: ScrollBar {}

        // A card reached with the keyboard scrolls into view.
        Connections {
            target: cards.Window.window

            function onActiveFocusItemChanged() {
                FocusScroller.bringIntoView(cards, cards.Window.activeFocusItem)
            }
        }

        // A card opens its reading when pressed, never through the list's
        // current index: the list moves that by itself when cards arrive.
        delegate: ReadingCard {
            id: card

            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            onClicked: () => readings.screen.openReading(card.modelData.entryIndex)
        }
    }
}
