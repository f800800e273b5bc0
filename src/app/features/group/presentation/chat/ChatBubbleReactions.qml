import QtQuick
import Orvelia

// The reaction pill under a chat bubble whose line has reactions.
ReactionBadge {
    // The ChatBubble this pill belongs to.
    required property var bubble

    objectName: "chatBubbleReactions"
    reactions: bubble.reactions
    onTapped: bubble.reactionsTapped()
}
