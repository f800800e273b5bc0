import QtQuick
import Orvelia

// A chat bubble filled from its line of the chat list.
ChatBubble {
    id: bubble

    required property var row

    mine: row.mine
    senderName: row.userName
    senderPicture: row.avatarSource
    content: row.content
    mentionNames: row.mentionNames
    highlight: row.chat && row.chat.searchOpen ? row.chat.searchQuery : ""
    time: row.timeText
    replyTo: row.replyTo
    reactions: row.reactions
    isArchived: row.chat ? row.chat.readOnly : false
    // The line jumped to pulses with the chat's one pulse.
    pulseColor: row.pulsing && row.chat ? Qt.alpha(AppTheme.warningColor, 0.3 * row.chat.pulsePhase) : "transparent"

    onLongPressed: if (bubble.row.chat) bubble.row.chat.openLineMenu(bubble.row.index)
    onReplyTapped: replyId => { if (bubble.row.chat) bubble.row.chat.scrollToMessage(Number(replyId)) }
    onReactionsTapped: if (bubble.row.chat) bubble.row.chat.showReactions(bubble.row.index)
}
