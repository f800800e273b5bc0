import QtQuick
import QtQuick.Controls
import Orvelia

// A stored prologue, shown for reading: bold, italic, underline, colours
// and line breaks; nothing else of its markup is drawn or fetched.
//
//     PrologueText { html: reading.prologue; width: parent.width }
TextEdit {
    id: prologue

    property alias html: formatter.html

    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    font: AppTheme.bodyFont(15)
    color: AppTheme.colors.onSurface
    selectionColor: AppTheme.colors.primary
    selectedTextColor: AppTheme.colors.onPrimary
    activeFocusOnTab: true
    Accessible.role: Accessible.StaticText
    Accessible.name: formatter.plainText.length > 0 ? formatter.plainText : "Prolog kosong"

    // Read-only text draws no cursor: the ring shows where the focus is.
    FocusRing {
        shown: prologue.activeFocus
        shapeRadius: 4
    }

    PrologueDocument {
        id: formatter

        surfaceColor: AppTheme.colors.surface
    }

    Component.onCompleted: formatter.attachDocument(textDocument)
}
