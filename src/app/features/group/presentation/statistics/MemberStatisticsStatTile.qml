import QtQuick
import QtQuick.Controls
import Orvelia

// A summary tile of a group card: the icon in a tinted circle above the
// value. A tap opens the tile's definition (`activated`).
ItemDelegate {
    id: statTile

    required property var modelData

    signal tileActivated(var tile)

    objectName: "stat-tile"
    padding: 10
    focusPolicy: Qt.StrongFocus
    Accessible.name: modelData.label + ": " + modelData.value
    Accessible.role: Accessible.Button
    Accessible.onPressAction: statTile.tileActivated(statTile.modelData)
    Keys.onReturnPressed: statTile.tileActivated(statTile.modelData)
    Keys.onEnterPressed: statTile.tileActivated(statTile.modelData)
    Keys.onSpacePressed: statTile.tileActivated(statTile.modelData)
    onClicked: statTile.tileActivated(statTile.modelData)

    background: Rectangle {
        radius: 12
        color: statTile.down ? AppTheme.colors.surfaceContainerHigh : AppTheme.colors.surface
        border.width: statTile.visualFocus ? 2 : 1
        border.color: statTile.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outlineVariant
    }

    contentItem: Column {
        spacing: 6

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 34
            height: 34
            radius: 17
            color: statTile.modelData.tint

            AppIcon {
                anchors.centerIn: parent
                name: statTile.modelData.icon
                size: 20
                color: statTile.modelData.color
            }
        }

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: statTile.modelData.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: true
            font.pixelSize: 20
            color: statTile.modelData.color
        }
    }
}
