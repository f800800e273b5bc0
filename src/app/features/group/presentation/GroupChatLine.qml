import QtQuick
import Orvelia

// One line of the chat list, drawn from its row of the chat model: the date
// header and the unread divider above it when they belong there, then a
// chat bubble, a member-joined line or a system line. The line's actions
// go to the chat state its row names.
Column {
    id: line

    required property int index
    required property var model
    // The chat this line belongs to: it answers the line's actions.
    readonly property GroupChatState chat: model.chat
    readonly property string kind: model.kind

    spacing: 4
    topPadding: 3
    bottomPadding: 3

    ChatDateHeader {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: line.model.dateHeader !== ""
        text: line.model.dateHeader
    }

    UnreadDivider {
        width: line.width
        visible: line.model.showDivider
        count: line.model.dividerCount
    }

    ChatBubble {
        id: bubble

        objectName: "chatBubble"
        width: line.width
        visible: line.kind === "chat"
        mine: line.model.mine
        senderName: line.model.userName
        senderPicture: line.model.avatarSource
        content: line.model.content
        mentionNames: line.model.mentionNames
        highlight: line.chat && line.chat.searchOpen ? line.chat.searchQuery : ""
        time: line.model.timeText
        replyTo: line.model.replyTo
        reactions: line.model.reactions
        isArchived: line.chat ? line.chat.readOnly : false

        onLongPressed: if (line.chat) line.chat.openLineMenu(line.index)
        onReplyTapped: replyId => { if (line.chat) line.chat.scrollToMessage(Number(replyId)) }
        onReactionsTapped: if (line.chat) line.chat.showReactions(line.index)

        // While the line is the one jumped to, its background pulses.
        SequentialAnimation on pulseColor {
            running: line.model.pulsing
            loops: Animation.Infinite
            ColorAnimation { from: "transparent"; to: Qt.alpha(AppTheme.warningColor, 0.3); duration: 500 }
            ColorAnimation { from: Qt.alpha(AppTheme.warningColor, 0.3); to: "transparent"; duration: 500 }
            onRunningChanged: if (!running) bubble.pulseColor = "transparent"
        }
    }

    MemberJoinedLine {
        width: line.width
        visible: line.kind === "joined"
        name: line.model.userName
        picture: line.model.avatarSource
        time: line.model.timeText
    }

    SystemBadge {
        width: line.width
        visible: line.kind === "system"
        content: line.model.content
        time: line.model.timeText
    }
}
