import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One entry of a person's action sheet: icon, title and subtitle. An "info"
// entry only informs and cannot be picked.
ItemDelegate {
    id: entry

    // A map of GroupMemberActions.sheetEntries.
    required property var modelData
    readonly property bool informs: entry.modelData.action === "info"
    readonly property color toneColor: entry.modelData.tone === "error" ? AppTheme.colors.error
                                     : entry.modelData.tone === "warning" ? AppTheme.warningColor
                                     : entry.modelData.tone === "success" ? AppTheme.successColor
                                     : AppTheme.colors.onSurfaceVariant

    signal picked(string action)

    objectName: "memberAction_" + entry.modelData.action
    width: parent ? parent.width : implicitWidth
    padding: 8
    focusPolicy: entry.informs ? Qt.NoFocus : Qt.StrongFocus
    hoverEnabled: !entry.informs
    Accessible.name: entry.modelData.title
    Accessible.description: entry.modelData.subtitle
    Accessible.onPressAction: entry.clicked()
    onClicked: {
        if (!entry.informs)
            entry.picked(entry.modelData.action)
    }

    background: Rectangle {
        radius: 12
        color: entry.visualFocus || (entry.hovered && !entry.informs) ? AppTheme.colors.surfaceContainerHighest
                                                                      : "transparent"
    }

    contentItem: RowLayout {
        spacing: 16

        AppIcon {
            name: entry.modelData.icon
            color: entry.toneColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: entry.modelData.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(15, Font.Medium)
                color: AppTheme.bodyTextColor
            }

            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: entry.modelData.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(13)
                color: AppTheme.colors.onSurfaceVariant
            }
        }
    }
}
