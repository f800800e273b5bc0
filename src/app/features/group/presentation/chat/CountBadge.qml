import QtQuick
import Orvelia

// A count in a small pill: the number up to 99, "99+" above, in bold on
// the fill colour `color`, outlined in the surface colour.
//
//     CountBadge { count: 3; color: AppTheme.colors.error }
Rectangle {
    id: badge

    property int count

    objectName: "countBadge"
    implicitHeight: 18
    implicitWidth: Math.max(18, label.implicitWidth + 10)
    radius: height / 2
    color: AppTheme.colors.error
    border.width: 1.5
    border.color: AppTheme.colors.surface

    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Text {
        id: label

        objectName: "countBadgeText"
        anchors.centerIn: parent
        text: ChatViewRules.countBadgeText(badge.count)
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(10, Font.Bold)
        color: AppTheme.onFill(badge.color)
    }
}
