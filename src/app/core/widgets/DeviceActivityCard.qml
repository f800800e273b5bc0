import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// A one-line summary of a user's devices for a scrolling page: the status
// with the last activity and the current device. It loads by itself; a tap
// (or Enter) opens the full device and session history.
ItemDelegate {
    id: card

    property string endpoint
    property string title

    objectName: "deviceActivityCard"
    padding: 16
    // Reached with Tab like any button, opened with Enter or Space.
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Accessible.name: summary.caption + ". " + summary.statusLine
    Accessible.onPressAction: clicked()
    onClicked: summary.open()

    DeviceActivityCardState {
        id: summary

        endpoint: card.endpoint
        title: card.title
    }

    background: Rectangle {
        radius: 16
        color: AppTheme.colors.surfaceContainerLow
        border.width: 1
        border.color: AppTheme.colors.outlineVariant

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: card.down ? 0.1 : card.hovered ? 0.05 : 0
        }

        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: RowLayout {
        spacing: 14

        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: Qt.rgba(summary.statusColor.r, summary.statusColor.g, summary.statusColor.b, 0.12)

            AppIcon {
                anchors.centerIn: parent
                name: summary.platformIcon
                color: summary.statusColor
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "deviceActivityCaption"
                Layout.fillWidth: true
                text: summary.caption
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14, Font.Bold)
                color: AppTheme.colors.onSurface
                elide: Text.ElideRight
            }
            Label {
                objectName: "deviceActivityStatus"
                Layout.fillWidth: true
                visible: text.length > 0
                text: summary.statusLine
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(13, Font.DemiBold)
                color: summary.statusColor
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                visible: text.length > 0
                text: summary.deviceLine
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(12)
                color: AppTheme.colors.onSurfaceVariant
                elide: Text.ElideRight
            }
        }

        AppIcon {
            name: "chevron_right"
        }
    }
}
