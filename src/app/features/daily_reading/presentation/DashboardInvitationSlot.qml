import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// The place of one pending invitation on the dashboard: who invites into
// which group; tapping opens the invitation.
ItemDelegate {
    id: slot

    required property var invitation
    required property DashboardScreenState dashboard
    required property int index

    readonly property string inviterName: slot.invitation && slot.invitation.invited_by_name !== undefined
                                          && slot.invitation.invited_by_name !== null
                                          ? String(slot.invitation.invited_by_name) : "Pengguna OVL"
    readonly property string groupName: slot.invitation && slot.invitation.group_name !== undefined
                                        && slot.invitation.group_name !== null
                                        ? String(slot.invitation.group_name) : "Grup OVL"

    objectName: "dashboardInvitation:" + index
    padding: 16
    bottomInset: 12
    bottomPadding: 28
    Accessible.role: Accessible.Button
    Accessible.name: inviterName + " mengundang Anda bergabung ke " + groupName
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: dashboard.openInvitation(index)

    background: Rectangle {
        radius: 16
        color: Qt.rgba(AppTheme.brand.gold.r, AppTheme.brand.gold.g, AppTheme.brand.gold.b, 0.08)
        border.width: 1.5
        border.color: AppTheme.brand.gold

        FocusRing {
            shown: slot.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: ColumnLayout {
        spacing: 2

        Label {
            Layout.fillWidth: true
            text: slot.inviterName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.titleFont(18)
            color: AppTheme.colors.primary
        }
        Label {
            Layout.fillWidth: true
            text: "mengundang Anda bergabung ke"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(13)
            color: AppTheme.colors.onSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            text: slot.groupName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.titleFont(18)
            color: AppTheme.colors.primary
        }
    }
}
