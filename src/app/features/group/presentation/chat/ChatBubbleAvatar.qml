import QtQuick
import Orvelia

// The sender's avatar beside another member's chat bubble.
GroupAvatar {
    // The ChatBubble this avatar belongs to.
    required property var bubble

    radius: 16
    picture: bubble.senderPicture
    initial: ChatViewRules.avatarInitial(bubble.senderName)
}
