import QtQuick
import QtQuick.Controls
import Orvelia

// The reactions under a line: each distinct emoji once, in the order they
// first came, and the total when there is more than one. A tap asks for
// the reaction details. Nothing shows without reactions.
AbstractButton {
    id: badge

    // The line's "reactions": maps with "emoji", "user" and "created_at".
    property var reactions: []
    readonly property var summary: ChatViewRules.reactionSummary(reactions ? reactions : [])

    signal tapped()

    objectName: "reactionBadge"
    visible: summary.total > 0
    padding: 0
    leftPadding: 8
    rightPadding: 8
    topPadding: 2
    bottomPadding: 2
    focusPolicy: Qt.StrongFocus
    Accessible.name: "Reaksi " + summary.emojis.join(" ") + (summary.showsTotal ? ", " + summary.total : "")
    Accessible.onPressAction: clicked()
    onClicked: badge.tapped()

    background: Rectangle {
        radius: height / 2
        color: AppTheme.colors.surfaceContainerHigh
        border.width: 1
        border.color: AppTheme.colors.surface

        FocusRing {
            shown: badge.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: Row {
        spacing: 4

        Text {
            objectName: "reactionBadgeEmojis"
            anchors.verticalCenter: parent.verticalCenter
            text: badge.summary.emojis.join("")
            textFormat: Text.PlainText
            font.family: "Noto Color Emoji"
            font.pixelSize: 14
        }
        Text {
            objectName: "reactionBadgeTotal"
            anchors.verticalCenter: parent.verticalCenter
            visible: badge.summary.showsTotal
            text: String(badge.summary.total)
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12, Font.Bold)
            color: AppTheme.colors.onSurfaceVariant
        }
    }
}
