import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// What a card of the user list shows: avatar, name, status, device, block
// reason, role mark and the "Terblokir" badge.
RowLayout {
    id: body

    property var account: ({})
    property bool compact: false

    spacing: body.compact ? 12 : 16

    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: body.compact ? 40 : 48
        Layout.preferredHeight: body.compact ? 40 : 48
        radius: width / 2
        color: AppTheme.colors.surface
        border.width: 1.5
        border.color: body.account.blocked ? AppTheme.colors.error : AppTheme.colors.primary
        clip: true

        Image {
            id: picture

            anchors.fill: parent
            anchors.margins: 1.5
            visible: status === Image.Ready
            source: body.account.picture
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        AppIcon {
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            name: body.account.roleIcon
            color: body.account.roleColor
            size: 24
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 3

        Label {
            objectName: "userName"
            Layout.fillWidth: true
            text: body.account.name
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: AppTheme.titleFont(body.compact ? 16.5 : 18)
            color: AppTheme.colors.primary
        }
        Label {
            Layout.fillWidth: true
            text: body.account.statusEmoji + " " + body.account.statusLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: AppTheme.bodyFont(12, Font.DemiBold)
            color: body.account.statusColor
        }
        RowLayout {
            Layout.fillWidth: true
            visible: body.account.deviceLine.length > 0
            spacing: 4

            AppIcon {
                name: body.account.deviceIcon
                size: 13
            }
            Label {
                Layout.fillWidth: true
                text: body.account.deviceLine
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
            text: body.account.reasonLine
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
            color: Qt.rgba(body.account.roleColor.r, body.account.roleColor.g, body.account.roleColor.b, 0.1)

            AppIcon {
                anchors.centerIn: parent
                name: body.account.roleIcon
                color: body.account.roleColor
                size: 18
            }
        }
        Rectangle {
            objectName: "blockedBadge"
            visible: body.account.blocked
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
