import QtQuick
import QtQuick.Layouts
import Orvelia

// One reaction in the details sheet: who, when, and the emoji.
RowLayout {
    id: row

    // A row of ChatViewRules.reactionRows: "name", "picture", "initial", "time", "emoji".
    required property var modelData

    objectName: "reactionDetailsRow"
    spacing: 12
    Accessible.role: Accessible.ListItem
    Accessible.name: modelData.name + " " + modelData.emoji

    GroupAvatar {
        radius: 20
        picture: row.modelData.picture
        initial: row.modelData.initial
    }
    Text {
        Layout.fillWidth: true
        text: row.modelData.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: AppTheme.bodyFont(14, Font.Bold)
        color: AppTheme.colors.onSurface
    }
    Text {
        text: row.modelData.time
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(12)
        color: AppTheme.colors.onSurfaceVariant
    }
    Text {
        text: row.modelData.emoji
        textFormat: Text.PlainText
        font.family: "Noto Color Emoji"
        font.pixelSize: 24
    }
}
