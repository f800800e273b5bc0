import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The actions offered for one person of a group: the person's name as the
// title, then the entries GroupMemberActions worked out. Choosing an entry
// closes the sheet first and then says `chosen`.
BottomSheet {
    id: sheet

    // The person's row map and the entries of GroupMemberActions.sheetEntries.
    property var person: ({})
    property var entries: []

    signal chosen(var person, string action)

    function connectEntry(entry) {
        entry.picked.connect(sheet.pick)
    }

    function pick(action) {
        const person = sheet.person
        sheet.close()
        sheet.chosen(person, action)
    }

    objectName: "memberSheet"
    accessibleName: sheet.person.name ?? ""

    Label {
        objectName: "memberSheetTitle"
        width: parent.width
        text: sheet.person.name ?? ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: AppTheme.bodyFont(17, Font.Bold)
        color: AppTheme.bodyTextColor
    }

    Repeater {
        model: sheet.entries

        delegate: GroupMemberSheetEntry {}

        onItemAdded: (index, item) => sheet.connectEntry(item)
    }
}
