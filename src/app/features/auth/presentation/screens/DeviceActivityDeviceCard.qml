import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One installation: platform, model and OS, its status chip, and labelled
// rows (version, last and first use, sessions, notifications, and when it
// was uninstalled or logged out).
Rectangle {
    id: card

    // {"icon", "model", "os", "chip", "chipTone", "rows"}
    property var device: ({})
    property color chipColor

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: AppTheme.colors.surfaceContainerLow
    border.width: 1
    border.color: AppTheme.colors.outlineVariant

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 12
                color: Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.1)

                AppIcon {
                    anchors.centerIn: parent
                    name: card.device.icon ?? "smartphone"
                    color: AppTheme.colors.primary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Label {
                    Layout.fillWidth: true
                    text: card.device.model ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(15, Font.Bold)
                    color: AppTheme.colors.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: card.device.os ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(12.5)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
            Rectangle {
                implicitWidth: chipLabel.implicitWidth + 16
                implicitHeight: chipLabel.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(card.chipColor.r, card.chipColor.g, card.chipColor.b, 0.1)

                Label {
                    id: chipLabel

                    anchors.centerIn: parent
                    text: card.device.chip ?? ""
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(11.5, Font.Bold)
                    color: card.chipColor
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.colors.outlineVariant
        }

        Repeater {
            model: card.device.rows ?? []

            RowLayout {
                id: detail

                required property var modelData

                Layout.fillWidth: true
                spacing: 6

                AppIcon {
                    visible: detail.modelData.icon.length > 0
                    name: detail.modelData.icon
                    size: 16
                }
                Label {
                    text: detail.modelData.label
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(13)
                    color: AppTheme.colors.onSurfaceVariant
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: detail.modelData.value
                    textFormat: Text.PlainText
                    elide: Text.ElideLeft
                    font: AppTheme.bodyFont(13, Font.DemiBold)
                    color: AppTheme.colors.onSurface
                }
            }
        }
    }
}
