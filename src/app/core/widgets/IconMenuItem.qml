import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A menu entry with a Material icon before its text.
//
//     IconMenuItem { text: "Arsip"; iconName: "bookmarks"; onTriggered: … }
MenuItem {
    id: entry

    property string iconName
    property color iconColor: AppTheme.colors.onSurfaceVariant

    Accessible.name: text
    Accessible.onPressAction: entry.clicked()

    contentItem: Row {
        spacing: 12

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: entry.iconName
            color: entry.iconColor
            size: 20
        }

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            textFormat: Text.PlainText
            font: entry.font
            color: entry.enabled ? AppTheme.colors.onSurface : AppTheme.colors.onSurfaceVariant
        }
    }
}
