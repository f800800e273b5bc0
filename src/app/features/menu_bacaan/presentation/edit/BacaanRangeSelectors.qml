import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One end of a passage: its heading, then the book, chapter and verse
// drop-downs in a row aligned at their bottom, the book twice as wide as
// each of the others. Choices are reported by index.
ColumnLayout {
    id: selectors

    required property string heading
    // "mulai" or "selesai": names the drop-downs for tests and screen readers.
    required property string side
    required property var books
    required property int bookIndex
    required property string bookName
    required property var chapters
    required property int chapterIndex
    required property string chapter
    required property var verses
    required property int verseIndex
    required property string verse

    signal bookChosen(int index)
    signal chapterChosen(int index)
    signal verseChosen(int index)

    spacing: 8

    Label {
        text: selectors.heading
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(15, Font.Bold)
        color: AppTheme.colors.onSurface
    }

    RowLayout {
        id: row

        // The book takes two parts of the row, chapter and verse one each.
        readonly property real part: Math.max(0, (width - 2 * spacing) / 4)

        Layout.fillWidth: true
        spacing: 8

        BacaanRangeDropdown {
            objectName: "bookBox:" + selectors.side
            Layout.preferredWidth: 2 * row.part
            Layout.alignment: Qt.AlignBottom
            entries: selectors.books
            selectedIndex: selectors.bookIndex
            selectedText: selectors.bookName
            placeholder: "Kitab"
            accessibleName: "Kitab " + selectors.side
            onChosen: index => selectors.bookChosen(index)
        }

        ColumnLayout {
            Layout.preferredWidth: row.part
            Layout.alignment: Qt.AlignBottom
            spacing: 4

            Label {
                text: "Pasal"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(12, Font.Medium)
                color: AppTheme.colors.onSurfaceVariant
            }
            BacaanRangeDropdown {
                objectName: "chapterBox:" + selectors.side
                Layout.fillWidth: true
                entries: selectors.chapters
                selectedIndex: selectors.chapterIndex
                selectedText: selectors.chapter
                placeholder: "Pasal"
                accessibleName: "Pasal " + selectors.side
                onChosen: index => selectors.chapterChosen(index)
            }
        }

        ColumnLayout {
            Layout.preferredWidth: row.part
            Layout.alignment: Qt.AlignBottom
            spacing: 4

            Label {
                text: "Ayat"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(12, Font.Medium)
                color: AppTheme.colors.onSurfaceVariant
            }
            BacaanRangeDropdown {
                objectName: "verseBox:" + selectors.side
                Layout.fillWidth: true
                entries: selectors.verses
                selectedIndex: selectors.verseIndex
                selectedText: selectors.verse
                placeholder: "Ayat"
                accessibleName: "Ayat " + selectors.side
                onChosen: index => selectors.verseChosen(index)
            }
        }
    }
}
