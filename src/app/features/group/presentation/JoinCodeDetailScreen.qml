import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The preview of a group's join code, opened on top of the current pages.
// It holds the code until the group preview and its acceptance take its place.
Page {
    id: page

    required property string code

    objectName: "joinCodeDetailScreen"
    title: page.code

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: ToolBar {
        Material.background: AppTheme.colors.surface
        Material.foreground: AppTheme.colors.primary
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16

            IconButton {
                objectName: "backButton"
                iconName: "arrow_back"
                iconColor: AppTheme.colors.primary
                label: "Kembali"
                onClicked: AppNavigator.pop()
            }

            Label {
                Layout.fillWidth: true
                text: page.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.titleFont(22)
                color: AppTheme.colors.primary
            }
        }
    }

    Label {
        objectName: "joinCode"
        anchors.centerIn: parent
        text: page.code
        textFormat: Text.PlainText
        font: AppTheme.titleFont(32)
        color: AppTheme.colors.primary
    }
}
