import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One overall figure on a tablet: a 64-high tile with the icon in a tinted
// circle, the label above the value.
Rectangle {
    id: overallTile

    required property var modelData

    objectName: "overall-tile"
    height: 64
    radius: 12
    color: AppTheme.colors.surface
    border.width: 1
    border.color: AppTheme.colors.outlineVariant

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10

        Rectangle {
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: 17
            color: overallTile.modelData.tint

            AppIcon {
                anchors.centerIn: parent
                name: overallTile.modelData.icon
                size: 18
                color: overallTile.modelData.color
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: overallTile.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: AppTheme.colors.onSurfaceVariant
            }

            Label {
                Layout.fillWidth: true
                text: overallTile.modelData.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.bold: true
                color: overallTile.modelData.color
            }
        }
    }
}
