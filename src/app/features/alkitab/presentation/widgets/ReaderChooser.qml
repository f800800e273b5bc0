import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// One chooser of the reader's header: a rounded outline without underline,
// its hint while nothing is chosen, labels in 13-point semi-bold with an
// ellipsis.
ComboBox {
    id: chooser

    property string hint

    implicitHeight: 40
    topInset: 0
    bottomInset: 0
    leftPadding: 8
    rightPadding: chooser.indicator ? chooser.indicator.width : 0
    font: AppTheme.bodyFont(13, Font.DemiBold)
    displayText: currentIndex < 0 ? hint : currentText
    Accessible.name: hint

    contentItem: Label {
        text: chooser.displayText
        textFormat: Text.PlainText
        font: chooser.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: chooser.currentIndex < 0 ? AppTheme.colors.onSurfaceVariant : AppTheme.colors.onSurface
    }

    // Names come from the server: shown as written, never as markup.
    delegate: ItemDelegate {
        id: option

        required property string modelData

        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData
        highlighted: ListView.isCurrentItem
        Accessible.name: modelData
        Accessible.selected: highlighted
        contentItem: Label {
            text: option.text
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(13, Font.DemiBold)
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: chooser.visualFocus ? 2 : 1
        border.color: chooser.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outline
    }
}
