import QtQuick
import Orvelia

// The text of a chat bubble whose line has mentions or search hits.
MentionText {
    required property var bubble

    content: bubble.content
    mentionNames: bubble.mentionNames
    isMine: bubble.mine
    highlight: bubble.highlight
    width: bubble.textWidth
}
