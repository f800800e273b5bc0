import QtQuick
import Orvelia

// The dashboard's pending invitation cards, one under the other in the
// service's order; a tap opens that invitation through the dashboard.
Column {
    id: list

    property DashboardScreenState dashboard

    objectName: "pendingInvitationList"
    visible: repeater.count > 0

    Repeater {
        id: repeater

        model: list.dashboard ? list.dashboard.invitations : null

        delegate: PendingInvitationCard {}

        onItemAdded: (index, item) => {
            item.width = Qt.binding(() => list.width)
            item.tapped.connect(() => list.dashboard.openInvitation(index))
        }
    }
}
