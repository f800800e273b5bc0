import QtQuick
import Orvelia

// A member-joined line filled from its line of the chat list.
MemberJoinedLine {
    required property var row

    name: row.userName
    picture: row.avatarSource
    time: row.timeText
}
