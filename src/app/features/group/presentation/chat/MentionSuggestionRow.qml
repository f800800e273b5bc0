import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One member offered for a mention: the avatar and the name on one line.
ItemDelegate {
    id: row

    required property var modelData
    required property int index
    readonly property string name: modelData && modelData.name ? String(modelData.name) : ""

    objectName: "mentionSuggestion"
    implicitHeight: 52
    leftPadding: 16
    rightPadding: 16
    Accessible.name: name
    Accessible.onPressAction: clicked()

    contentItem: RowLayout {
        spacing: 12

        GroupAvatar {
            radius: 16
            picture: ChatViewRules.avatarSource(row.modelData && row.modelData.profile_picture ? String(row.modelData.profile_picture) : "")
            initial: ChatViewRules.avatarInitial(row.name)
        }
        Text {
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: AppTheme.bodyFont(14)
            color: AppTheme.colors.onSurface
        }
    }
}
