import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// One drop-down of a passage selector: a bordered rounded box with an
// arrow and no underline. It shows the selected value as its text, also a
// value that is not among its entries; the placeholder shows while none is
// selected. Choosing an entry reports its index; the selection itself
// follows the page's state.
ComboBox {
    id: box

    required property var entries
    required property int selectedIndex
    required property string selectedText
    required property string placeholder
    property string accessibleName: placeholder

    signal chosen(int index)

    model: box.entries
    currentIndex: box.selectedIndex
    implicitHeight: 48
    topInset: 0
    bottomInset: 0
    leftPadding: 12
    rightPadding: box.indicator ? box.indicator.width : 0
    font: AppTheme.bodyFont(14)
    displayText: box.selectedText.length > 0 ? box.selectedText : box.placeholder
    Accessible.name: box.accessibleName

    onActivated: index => {
        box.chosen(index)
        // The state decides what is selected.
        box.currentIndex = Qt.binding(() => box.selectedIndex)
    }

    contentItem: Label {
        text: box.displayText
        textFormat: Text.PlainText
        font: box.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: box.selectedText.length > 0 ? AppTheme.colors.onSurface : AppTheme.colors.onSurfaceVariant
    }

    // Book names come from the server: shown as written, never as markup.
    delegate: ItemDelegate {
        id: option

        required property string modelData
        required property int index

        width: ListView.view ? ListView.view.width : implicitWidth
        highlighted: ListView.isCurrentItem
        Accessible.name: option.modelData
        contentItem: Label {
            text: option.modelData
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14)
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: box.visualFocus ? 2 : 1
        border.color: box.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outline
    }
}
