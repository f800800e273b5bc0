import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A multi-line field whose text and formatting live in a rich-text
// controller: what is typed takes the style of the character before it,
// and Ctrl+B, Ctrl+I and Ctrl+U act on the selection as the toolbar does.
//
//     HtmlTextEditingController { id: editor; html: stored }
//     FormattingToolbar { controller: editor }
//     RichTextField { controller: editor; label: "Prolog" }
TextArea {
    id: field

    required property HtmlTextEditingController controller
    property string label

    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    // The selection stays while a toolbar button is used.
    persistentSelection: true
    selectByMouse: true
    placeholderText: label
    Accessible.name: label

    onSelectionStartChanged: controller.setSelection(selectionStart, selectionEnd)
    onSelectionEndChanged: controller.setSelection(selectionStart, selectionEnd)

    Binding {
        target: field.controller
        property: "surfaceColor"
        value: AppTheme.colors.surface
    }

    Component.onCompleted: controller.attachDocument(textDocument)

    Shortcut {
        sequence: "Ctrl+B"
        enabled: field.activeFocus
        onActivated: field.controller.toggleBold()
    }
    Shortcut {
        sequence: "Ctrl+I"
        enabled: field.activeFocus
        onActivated: field.controller.toggleItalic()
    }
    Shortcut {
        sequence: "Ctrl+U"
        enabled: field.activeFocus
        onActivated: field.controller.toggleUnderline()
    }
}
