import QtQuick
import QtQuick.Layouts
import Orvelia

// A line of the system (an attendance, anything but chat and joins): a
// card on the left with an information mark, the server's text in italics
// as it comes, and the time when there is one.
Item {
    id: line

    property string content
    property string time

    objectName: "systemBadge"
    implicitHeight: card.height + 8
    Accessible.role: Accessible.ListItem
    Accessible.name: content

    Rectangle {
        id: card

        x: 12
        y: 4
        width: Math.min(row.implicitWidth + 20, line.width - 24)
        height: row.implicitHeight + 12
        radius: 12
        color: AppTheme.colors.surfaceContainerHigh

        RowLayout {
            id: row

            x: 10
            y: 6
            width: parent.width - 20
            spacing: 8

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 22
                implicitHeight: 22
                radius: 11
                color: AppTheme.brand.navy

                AppIcon {
                    anchors.centerIn: parent
                    name: "info"
                    size: 14
                    color: AppTheme.brand.onNavy
                }
            }
            Text {
                objectName: "systemBadgeText"
                Layout.fillWidth: true
                text: line.content
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: AppTheme.bodyFontFamily
                font.pixelSize: 13
                font.italic: true
                color: AppTheme.colors.onSurface
            }
            Text {
                visible: line.time.length > 0
                text: line.time
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(11)
                color: AppTheme.colors.onSurfaceVariant
            }
        }
    }
}
