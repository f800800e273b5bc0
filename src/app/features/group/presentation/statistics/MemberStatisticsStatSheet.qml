import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// What a summary tile counts: its icon, label and value, then the
// definition text.
BottomSheet {
    id: statSheet

    property var tile: ({})

    objectName: "statInfoSheet"
    accessibleName: tile.label || ""

    RowLayout {
        width: parent.width
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: statSheet.tile.tint || "transparent"

            AppIcon {
                anchors.centerIn: parent
                name: statSheet.tile.icon || ""
                size: 24
                color: statSheet.tile.color || "transparent"
            }
        }

        Label {
            Layout.fillWidth: true
            text: statSheet.tile.label || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppTheme.titleFont(18)
            color: AppTheme.colors.primary
        }

        Label {
            text: statSheet.tile.value || ""
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 26
            color: statSheet.tile.color || AppTheme.colors.onSurface
        }
    }

    Item {
        width: 1
        height: 16
    }

    Label {
        objectName: "statDefinition"
        width: parent.width
        text: statSheet.tile.definition || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        lineHeight: 1.5
        color: AppTheme.colors.onSurface
    }
}
