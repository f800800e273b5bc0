import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The note editor: a title (the selection's reference for a new note), the
// quoted verses and free text, saved through the archive.
//
// Properties, set by the caller:
//   bookId (int), chapter (string), verses (list of verse-number strings),
//   reference (string), quoteText (string; empty makes the editor load the
//   quote from the chapter), embedded (bool; true inside the archive's
//   detail pane).
//   note: null for a new note; an existing note is a plain map
//   { id, bookId, chapter, verses, reference, title, content } with the same
//   value types as above (the archive builds it with
//   ArchiveScreenState.noteById).
//   detailScope: the master-detail layout that shows the editor, when one
//   does (optional).
//
// Pushed as a page it pops with `true` after a successful save or deletion
// and with nothing when left otherwise. Embedded it never closes itself.
Page {
    id: page

    property int bookId: 0
    property string chapter
    property var verses: []
    property string reference
    property string quoteText
    property var note: null
    property bool embedded: false
    property MasterDetailScope detailScope: null

    objectName: "noteEditorScreen"
    title: editor.pageTitle

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        showBack: !page.embedded
        onBackRequested: editor.cancel()
    }

    NoteEditorScreenState {
        id: editor

        bookId: page.bookId
        chapter: page.chapter
        verses: page.verses
        reference: page.reference
        quoteText: page.quoteText
        note: page.note
        embedded: page.embedded
        detailScope: page.detailScope
    }

    BusyIndicator {
        objectName: "noteEditorBusy"
        anchors.centerIn: parent
        visible: editor.archiveBusy
        running: visible
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        visible: !editor.archiveBusy
        contentWidth: width
        contentHeight: frame.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        ConstrainedContent {
            id: frame

            y: 20
            width: scroller.width
            height: form.implicitHeight
            maxWidth: 760

            ColumnLayout {
                id: form

                spacing: 12

                Label {
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.fillWidth: true
                    text: "Judul Catatan"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16, Font.Bold)
                    color: AppTheme.colors.onSurface
                }

                TextField {
                    id: titleField

                    objectName: "noteTitleField"
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.fillWidth: true
                    placeholderText: "Masukkan judul catatan..."
                    font: AppTheme.bodyFont(16)
                    Accessible.name: "Judul Catatan"
                }

                Label {
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 8
                    Layout.fillWidth: true
                    visible: editor.shownQuote.length > 0
                    text: "Kutipan:"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14, Font.Bold)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Rectangle {
                    objectName: "noteQuoteBox"
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.fillWidth: true
                    visible: editor.shownQuote.length > 0
                    implicitHeight: quoteColumn.implicitHeight + 24
                    radius: 8
                    color: AppTheme.colors.surfaceContainerHighest
                    border.width: 1
                    border.color: AppTheme.colors.outlineVariant

                    ColumnLayout {
                        id: quoteColumn

                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8

                        Label {
                            objectName: "noteQuoteText"
                            Layout.fillWidth: true
                            text: editor.shownQuote
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: AppTheme.bodyFontFamily
                            font.pixelSize: 14
                            font.italic: true
                            lineHeight: 1.4
                            color: AppTheme.colors.onSurface
                        }

                        Label {
                            Layout.alignment: Qt.AlignRight
                            Layout.maximumWidth: quoteColumn.width
                            text: "(" + page.reference + ")"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignRight
                            font: AppTheme.bodyFont(12, Font.Bold)
                            color: AppTheme.colors.onSurfaceVariant
                        }
                    }
                }

                BusyIndicator {
                    objectName: "noteQuoteLoading"
                    Layout.alignment: Qt.AlignHCenter
                    visible: editor.shownQuote.length === 0 && editor.quoteLoading
                    running: visible
                }

                Label {
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 8
                    Layout.fillWidth: true
                    text: "Catatan:"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(16, Font.Bold)
                    color: AppTheme.colors.onSurface
                }

                ScrollView {
                    id: contentScroll

                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.fillWidth: true
                    // Grows with the text up to eight lines, then scrolls.
                    Layout.preferredHeight: Math.min(contentField.implicitHeight,
                                                     8 * contentMetrics.height + contentField.topPadding
                                                     + contentField.bottomPadding)

                    TextArea {
                        id: contentField

                        objectName: "noteContentField"
                        placeholderText: "Tulis catatan rohani atau refleksi Anda di sini..."
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        font: AppTheme.bodyFont(15)
                        Accessible.name: "Catatan"
                        KeyNavigation.priority: KeyNavigation.BeforeItem
                        KeyNavigation.tab: saveButton
                    }

                    FontMetrics {
                        id: contentMetrics

                        font: contentField.font
                    }
                }

                BrandButton {
                    id: saveButton

                    objectName: "noteSaveButton"
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    text: editor.saveLabel
                    onClicked: editor.save(titleField.text, contentField.text)
                }

                FilledButton {
                    objectName: "noteOpenButton"
                    cornerRadius: 12
                    font: AppTheme.bodyFont(15, Font.Bold)
                    implicitHeight: 48
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.fillWidth: true
                    visible: editor.isExisting
                    text: "Buka Ayat"
                    containerColor: AppTheme.successColor
                    labelColor: AppTheme.onFill(AppTheme.successColor)
                    onClicked: editor.openScripture()
                }

                Button {
                    objectName: "noteCancelButton"
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.fillWidth: true
                    visible: !page.embedded
                    text: "Batal"
                    flat: true
                    Material.foreground: AppTheme.colors.primary
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: editor.cancel()

                    background: Rectangle {
                        implicitHeight: 40
                        radius: 8
                        color: "transparent"
                        border.width: 1
                        border.color: AppTheme.colors.outline
                    }
                }

                FilledButton {
                    objectName: "noteDeleteButton"
                    cornerRadius: 12
                    font: AppTheme.bodyFont(15, Font.Bold)
                    implicitHeight: 48
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.fillWidth: true
                    visible: editor.isExisting
                    text: "Hapus Catatan"
                    containerColor: AppTheme.colors.error
                    labelColor: AppTheme.colors.onError
                    onClicked: deleteDialog.open()
                }
            }
        }
    }

    ConfirmDeleteDialog {
        id: deleteDialog

        objectName: "noteDeleteDialog"
        title: "Hapus Catatan"
        message: "Apakah Anda yakin ingin menghapus catatan ini secara permanen?"
        onAnswered: confirmed => {
            if (confirmed)
                editor.deleteNote()
        }
    }

    // After the first frame: the whole title selected, the keyboard on it.
    Timer {
        id: focusTitle

        interval: 0
        onTriggered: {
            titleField.selectAll()
            titleField.forceActiveFocus()
        }
    }

    Component.onCompleted: {
        titleField.text = editor.initialTitle
        contentField.text = editor.initialContent
        focusTitle.start()
    }
}
