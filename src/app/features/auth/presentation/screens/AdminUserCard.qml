import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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

    contentItem: AdminUserCardBody {
        account: card.modelData
        compact: card.compact
    }
}
