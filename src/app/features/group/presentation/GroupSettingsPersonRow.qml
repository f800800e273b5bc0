import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One person of a group settings list: avatar, name and the word for the
// person's standing ("menunggu" for an invitee, "moderator" for a
// moderator), with a divider below unless the row is the last one.
ColumnLayout {
    id: row

    // A row map of GroupSettingsScreenState's lists.
    required property var person

    // The avatar was tapped: the page shows the picture enlarged.
    signal avatarTapped()

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 12

        UserAvatar {
            implicitWidth: 32
            implicitHeight: 32
            ring: 1
            initialsPixelSize: 12
            backdrop: AppTheme.colors.surfaceContainerLow
            source: row.person.picture
            initials: row.person.initials

            TapHandler {
                onTapped: row.avatarTapped()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "personName"
                Layout.fillWidth: true
                text: row.person.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.bodyFont(15, Font.DemiBold)
                color: AppTheme.bodyTextColor
            }

            Label {
                visible: row.person.isCreator
                text: "Pembuat Grup"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(12, Font.DemiBold)
                color: AppTheme.goldOnSurface
            }
        }

        Label {
            objectName: "personRole"
            visible: text !== ""
            text: row.person.isPending ? "menunggu" : (row.person.isModerator ? "moderator" : "")
            textFormat: Text.PlainText
            font.italic: true
            font.pixelSize: 13
            color: AppTheme.colors.onSurfaceVariant
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        visible: !row.person.isLast
        color: AppTheme.colors.outlineVariant
    }
}
