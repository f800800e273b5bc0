import QtQuick
import QtQuick.Controls
import Orvelia

// An icon with a count in a small filled circle at its upper right; the
// circle shows only for a count above 0.
Item {
    id: badge

    property string icon
    property int count: 0
    property color badgeColor

    implicitWidth: 24
    implicitHeight: 24

    AppIcon {
        anchors.centerIn: parent
        name: badge.icon
        size: 20
        color: AppTheme.colors.onSurfaceVariant
    }

    Rectangle {
        objectName: "badgeCircle"
        visible: badge.count > 0
        x: parent.width - width / 2 - 2
        y: -6
        height: 18
        width: Math.max(18, countLabel.implicitWidth + 8)
        radius: 9
        color: badge.badgeColor

        Label {
            id: countLabel

            objectName: "badgeCount"
            anchors.centerIn: parent
            text: badge.count
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(11, Font.Bold)
            color: AppTheme.onFill(badge.badgeColor)
        }
    }
}
