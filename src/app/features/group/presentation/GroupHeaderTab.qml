import QtQuick
import QtQuick.Controls
import Orvelia

// One tab of the group detail's app bar: an icon in the primary colour
// while its page is shown, under a count badge that shows above 0.
IconButton {
    id: tab

    property bool active: false
    property color badgeColor: "transparent"
    property int count: 0

    iconColor: active ? AppTheme.colors.primary : AppTheme.colors.onSurfaceVariant
    Accessible.name: label + (count > 0 ? ", " + count : "")

    Rectangle {
        objectName: tab.objectName + "Badge"
        visible: tab.count > 0
        x: parent.width - width - 4
        y: 4
        width: Math.max(18, countLabel.implicitWidth + 8)
        height: 18
        radius: 9
        color: tab.badgeColor

        Label {
            id: countLabel

            anchors.centerIn: parent
            text: tab.count
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(11, Font.Bold)
            color: AppTheme.onFill(tab.badgeColor)
        }
    }
}
