import QtQuick
import Orvelia

// A chat line's text: mentions of `mentionNames` ("@" and the name) in bold
// in the mention colour, and, while a search is open, the parts matching
// `highlight` on a yellow fill. The text is laid out run by run in C++ and
// always as plain text: whatever a member typed shows as typed.
TextEdit {
    id: mentionText

    property string content
    property var mentionNames: []
    property bool isMine: false
    property string highlight
    // The width the text takes unwrapped, whatever width it is given.
    readonly property real naturalWidth: formatter.naturalWidth

    objectName: "mentionText"
    // Shown, never edited or selected: presses go to the line around it
    // (a long press on a bubble's text opens the line's menu).
    enabled: false
    readOnly: true
    selectByMouse: false
    activeFocusOnPress: false
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    font: AppTheme.bodyFont(14)
    color: isMine ? AppTheme.brand.onNavy : AppTheme.colors.onSurface

    Accessible.role: Accessible.StaticText
    Accessible.name: content

    MentionTextFormatter {
        id: formatter

        font: mentionText.font
        document: mentionText.textDocument
        content: mentionText.content
        mentionNames: mentionText.mentionNames ? mentionText.mentionNames : []
        highlight: mentionText.highlight
        mentionColor: ChatViewRules.mentionColor(AppTheme.isDark, mentionText.isMine, AppTheme.brand.onNavy)
    }
}
