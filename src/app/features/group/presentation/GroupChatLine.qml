import QtQuick
import Orvelia

// One line of the chat list, drawn from its row of the chat model: the date
// header and the unread divider above it when they belong there, then the
// line itself. Only the kind of line the row holds is made (a chat bubble,
// a member-joined line or a system line), each from its own file, which
// reads the row's roles from this item; the line's actions go to the chat
// state its row names.
Column {
    id: line

    required property int index
    required property string kind
    required property string dateHeader
    required property bool showDivider
    required property int dividerCount
    required property bool mine
    required property string userName
    required property string avatarSource
    required property string content
    required property var mentionNames
    required property string timeText
    required property var replyTo
    required property var reactions
    required property bool pulsing
    // The chat this line belongs to: it answers the line's actions.
    required property GroupChatState chat

    // Makes the part of this kind of line, unless it is there already (a
    // reused line of the same kind keeps its part).
    function loadBody() {
        const file = line.kind === "chat" ? "chat/ChatBubbleRow.qml"
                   : line.kind === "joined" ? "chat/MemberJoinedRow.qml" : "chat/SystemBadgeRow.qml"
        if (body.loadedFile === file)
            return
        body.loadedFile = file
        body.setSource(file, { row: line })
    }

    spacing: 4
    topPadding: 3
    bottomPadding: 3
    onKindChanged: loadBody()
    Component.onCompleted: loadBody()

    ChatDateHeader {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: line.dateHeader !== ""
        text: line.dateHeader
    }

    UnreadDivider {
        width: line.width
        visible: line.showDivider
        count: line.dividerCount
    }

    Loader {
        id: body

        property string loadedFile

        objectName: "chatLineBody"
        width: line.width
    }
}
