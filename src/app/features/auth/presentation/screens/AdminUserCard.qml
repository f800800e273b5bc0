import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One account of the user list: avatar, name, device status, device and,
// when blocked, the reason; the role mark and the "Terblokir" badge at the
// right. A tap (or Enter) opens the editor.
ItemDelegate {
    id: card

    // See AdminUserManagementScreenState: one entry of `users`.
    required property var modelData
    property bool compact: false

    // The card asks for the editor of its account.
    signal opened(string id)

    readonly property color accent: modelData.blocked ? AppTheme.colors.error : AppTheme.colors.primary

    objectName: "adminUserCard"
    padding: compact ? 12 : 16
    Accessible.name: modelData.name + ", " + modelData.statusLine + (modelData.blocked ? ", Terblokir" : "")
    Accessible.onPressAction: clicked()
    onClicked: opened(modelData.id)

    background: Rectangle {
        radius: 16
        color: AppTheme.colors.surfaceContainerLow
        border.width: 1.5
        border.color: card.modelData.blocked
                      ? Qt.rgba(AppTheme.colors.error.r, AppTheme.colors.error.g, AppTheme.colors.error.b, 0.3)
                      : "transparent"

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: card.down ? 0.1 : card.hovered ? 0.04 : 0
        }

        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: RowLayout {
        spacing: card.compact ? 12 : 16

        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: card.compact ? 40 : 48
            Layout.preferredHeight: card.compact ? 40 : 48
            radius: width / 2
            color: AppTheme.colors.surface
            border.width: 1.5
            border.color: card.modelData.blocked ? AppTheme.colors.error : AppTheme.colors.primary
            clip: true

            Image {
                id: picture

                anchors.fill: parent
                anchors.margins: 1.5
                visible: status === Image.Ready
                source: card.modelData.picture
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            AppIcon {
                anchors.centerIn: parent
                visible: picture.status !== Image.Ready
                name: card.modelData.roleIcon
                color: card.modelData.roleColor
                size: 24
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            Label {
                objectName: "userName"
                Layout.fillWidth: true
                text: card.modelData.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: AppTheme.titleFont(card.compact ? 16.5 : 18)
                color: AppTheme.colors.primary
            }
            Label {
                Layout.fillWidth: true
                text: card.modelData.statusEmoji + " " + card.modelData.statusLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: AppTheme.bodyFont(12, Font.DemiBold)
                color: card.modelData.statusColor
            }
            RowLayout {
                Layout.fillWidth: true
                visible: card.modelData.deviceLine.length > 0
                spacing: 4

                AppIcon {
                    name: card.modelData.deviceIcon
                    size: 13
                }
                Label {
                    Layout.fillWidth: true
                    text: card.modelData.deviceLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(11.5)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
            Label {
                objectName: "blockReason"
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.modelData.reasonLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: AppTheme.bodyFontFamily
                font.pixelSize: 12
                font.italic: true
                color: AppTheme.colors.error
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 6

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                radius: 16
                color: Qt.rgba(card.modelData.roleColor.r, card.modelData.roleColor.g, card.modelData.roleColor.b, 0.1)

                AppIcon {
                    anchors.centerIn: parent
                    name: card.modelData.roleIcon
                    color: card.modelData.roleColor
                    size: 18
                }
            }
            Rectangle {
                objectName: "blockedBadge"
                visible: card.modelData.blocked
                implicitWidth: badge.implicitWidth + 10
                implicitHeight: badge.implicitHeight + 4
                radius: 4
                color: AppTheme.colors.errorContainer
                border.width: 1
                border.color: Qt.rgba(AppTheme.colors.error.r, AppTheme.colors.error.g, AppTheme.colors.error.b, 0.4)

                Label {
                    id: badge

                    anchors.centerIn: parent
                    text: "Terblokir"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(9, Font.Bold)
                    color: AppTheme.colors.onErrorContainer
                }
            }
        }
    }
}
