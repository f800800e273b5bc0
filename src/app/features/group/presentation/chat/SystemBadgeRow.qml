import QtQuick
import Orvelia

// A system line filled from its line of the chat list.
SystemBadge {
    required property var row

    content: row.content
    time: row.timeText
}
