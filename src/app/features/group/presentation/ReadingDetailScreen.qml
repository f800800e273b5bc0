import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The page of one reading, opened from a group's readings page. For now it
// names the reading; going back closes it without a result.
Page {
    id: reading

    property var reading
    // "title" is the page's own.
    property string dateText
    property string groupId
    property bool overdue: false
    property string emoji
    property bool hasLeft: false

    objectName: "readingDetailScreen"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: ToolBar {
        Material.background: AppTheme.colors.surface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            IconButton {
                objectName: "readingDetailBack"
                iconName: "arrow_back"
                label: "Kembali"
                onClicked: AppNavigator.pop()
            }
            Label {
                objectName: "readingDetailTitle"
                Layout.fillWidth: true
                text: reading.emoji + " " + reading.title + reading.dateText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.titleFont(18)
                color: AppTheme.displayTextColor
            }
        }
    }
}
