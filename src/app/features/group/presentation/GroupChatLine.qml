import QtQuick
import Orvelia

// One line of the chat list, drawn from its row of the chat model: the date
// header and the unread divider above it when they belong there, then the
// line itself. Only the kinds of line the row has held are made (a chat
// bubble, a member-joined line or a system line), each from its own file,
// which reads the row's roles from this item; the line's actions go to the
// chat state its row names. While the list's keyboard focus is on the
// line itself, a ring marks it.
Item {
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
    // The whole line as a screen reader says it.
    required property string spokenText
    // Kept aside by the list for reuse: not on screen, whatever its place says.
    property bool pooled: false

    // Makes the part for this kind of line the first time the line shows
    // that kind. A reused line keeps the parts it has made and shows only
    // the one of its present kind, so scrolling past lines of mixed kinds
    // does not make and drop them again and again.
    function loadBody() {
        if (line.kind === "chat")
            line.place(bubbleBody, "chat/ChatBubbleRow.qml")
        else if (line.kind === "joined")
            line.place(joinedBody, "chat/MemberJoinedRow.qml")
        else
            line.place(systemBody, "chat/SystemBadgeRow.qml")
    }
    function place(body, file) {
        if (!body.item)
            body.setSource(file, { row: line })
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: spokenText
    implicitHeight: parts.implicitHeight
    height: implicitHeight
    onKindChanged: loadBody()
    ListView.onPooled: line.pooled = true
    ListView.onReused: line.pooled = false
    Component.onCompleted: loadBody()

    Column {
        id: parts

        width: line.width
        spacing: 4
        topPadding: 3
        bottomPadding: 3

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
            id: bubbleBody

            objectName: "chatLineBody"
            width: line.width
            visible: line.kind === "chat" && item !== null
        }
        Loader {
            id: joinedBody

            objectName: "chatLineBody"
            width: line.width
            visible: line.kind === "joined" && item !== null
        }
        Loader {
            id: systemBody

            objectName: "chatLineBody"
            width: line.width
            visible: line.kind !== "chat" && line.kind !== "joined" && item !== null
        }
    }

    FocusRing {
        shown: line.Window.activeFocusItem === line
        gap: -2
    }
}
