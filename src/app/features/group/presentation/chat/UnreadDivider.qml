import QtQuick
import Orvelia

// The band above the first unread line: "<count> pesan belum dibaca" in a
// pill, across the full width.
Rectangle {
    id: divider

    property int count

    objectName: "unreadDivider"
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text
    implicitHeight: pill.height + 12
    color: Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.08)

    Rectangle {
        id: pill

        anchors.centerIn: parent
        width: label.implicitWidth + 24
        height: label.implicitHeight + 8
        radius: height / 2
        color: AppTheme.colors.surface

        Text {
            id: label

            objectName: "unreadDividerText"
            anchors.centerIn: parent
            text: divider.count + " pesan belum dibaca"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12, Font.Bold)
            color: AppTheme.colors.primary
        }
    }
}
