import QtQuick
import Orvelia

// The dashboard's pending invitation cards, one under the other in the
// service's order; a tap opens that invitation to answer it.
Column {
    id: list

    property PendingInvitationModel invitations

    objectName: "pendingInvitationList"
    visible: repeater.count > 0

    Repeater {
        id: repeater

        model: list.invitations

        delegate: PendingInvitationCard {}

        onItemAdded: (index, item) => {
            item.width = Qt.binding(() => list.width)
            item.tapped.connect(() => list.invitations.openInvitation(index))
        }
    }
}
