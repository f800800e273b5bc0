import QtQuick
import Orvelia

// The quoted line at the top of a chat bubble that answers another line:
// the quoted name and text beside a thick bar in the accent colour. A tap,
// Enter or Space asks to jump to the quoted line when it has an id.
Rectangle {
    id: quoteBox

    // The ChatBubble whose line answers the quoted one.
    required property var bubble

    objectName: "chatBubbleQuote"
    readonly property color accent: quoteBox.bubble.mine ? GroupColors.replyAccent : AppTheme.colors.primary
    implicitWidth: Math.max(quoteName.implicitWidth, quoteText.implicitWidth) + 20
    height: quoteColumn.implicitHeight + 12
    radius: 8
    clip: true
    color: quoteBox.bubble.mine ? Qt.rgba(AppTheme.brand.onNavy.r, AppTheme.brand.onNavy.g, AppTheme.brand.onNavy.b, 0.10)
                     : Qt.rgba(AppTheme.colors.onSurface.r, AppTheme.colors.onSurface.g, AppTheme.colors.onSurface.b, 0.05)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: "Balasan untuk " + (quoteBox.bubble.quote.name || "")
    Accessible.onPressAction: quoteBox.activate()
    Keys.onReturnPressed: quoteBox.activate()
    Keys.onSpacePressed: quoteBox.activate()

    function activate() {
        if (quoteBox.bubble.quote.present && quoteBox.bubble.quote.id.length > 0)
            quoteBox.bubble.replyTapped(quoteBox.bubble.quote.id)
    }

    Rectangle {
        width: 4
        height: parent.height
        color: quoteBox.accent
    }
    Column {
        id: quoteColumn

        x: 12
        y: 6
        width: parent.width - 18
        spacing: 1

        Text {
            id: quoteName

            width: Math.min(implicitWidth, parent.width)
            text: quoteBox.bubble.quote.name || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.bodyFont(12, Font.Bold)
            color: quoteBox.accent
        }
        Text {
            id: quoteText

            width: Math.min(implicitWidth, parent.width)
            text: quoteBox.bubble.quote.content || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: AppTheme.bodyFont(12)
            color: quoteBox.bubble.mine ? AppTheme.brand.onNavy : AppTheme.colors.onSurfaceVariant
        }
    }
    TapHandler {
        onTapped: quoteBox.activate()
    }
    FocusRing {
        shown: quoteBox.activeFocus
        shapeRadius: 8
    }
}
