import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The detail of one archive note, by its id: the note editor for the first
// note with that id, or "Pilih catatan" when none has it (after a
// deletion). In two panes the editor is embedded; on a page of its own it
// closes that page with its result.
Item {
    id: detail

    required property var item
    required property MasterDetailScope scope

    readonly property var note: lists.note

    objectName: "archiveNoteDetail"

    ArchiveLists {
        id: lists

        noteId: detail.item
    }

    Label {
        anchors.centerIn: parent
        visible: !detail.note
        text: "Pilih catatan"
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(16)
        color: AppTheme.colors.onSurfaceVariant
    }

    // Built once for this note: later changes of the note (a save) keep
    // the texts typed so far.
    NoteEditorScreen {
        anchors.fill: parent
        visible: !!detail.note
        bookId: detail.note ? detail.note.bookId : 0
        chapter: detail.note ? detail.note.chapter : ""
        verses: detail.note ? detail.note.verses : []
        reference: detail.note ? detail.note.reference : ""
        quoteText: ""
        note: detail.note
        embedded: detail.scope.isTwoPane
        detailScope: detail.scope
    }
}
