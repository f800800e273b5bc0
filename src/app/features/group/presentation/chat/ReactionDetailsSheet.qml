import QtQuick
import QtQuick.Controls
import Orvelia

// Who reacted to a line: "1 Reaction" / "3 Reactions" over a row per
// reaction in the order they came.
//
//     ReactionDetailsSheet { id: details }
//     details.show(line.reactions)
BottomSheet {
    id: sheet

    property var reactions: []
    readonly property var rows: ChatViewRules.reactionRows(reactions ? reactions : [])
    readonly property string title: ChatViewRules.reactionDetailsTitle(rows.length)

    function show(list) {
        sheet.reactions = list ? list : []
        sheet.open()
    }

    objectName: "reactionDetailsSheet"
    accessibleName: title

    Label {
        objectName: "reactionDetailsTitle"
        text: sheet.title
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(16, Font.Bold)
        color: AppTheme.colors.onSurface
    }

    Repeater {
        model: sheet.rows

        ReactionDetailsRow {
            width: parent ? parent.width : 0
        }
    }
}
