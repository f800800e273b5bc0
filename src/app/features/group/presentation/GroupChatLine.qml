import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One line of the chat list, drawn from its row of the chat model: the date
// header and the unread divider above it when they belong there, then a
// chat bubble, a member-joined line or a system line.
Item {
    id: line

    required property int index
    required property var model
    // The chat this line belongs to: it answers the line's actions.
    readonly property GroupChatState chat: model.chat

    readonly property bool isChat: model.kind === "chat"
    readonly property bool mine: model.mine

    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        color: AppTheme.warningColor
        opacity: 0
        objectName: "chatLinePulse"

        SequentialAnimation on opacity {
            running: line.model.pulsing
            loops: Animation.Infinite
            alwaysRunToEnd: false
            NumberAnimation { from: 0; to: 0.3; duration: 500 }
            NumberAnimation { from: 0.3; to: 0; duration: 500 }
            onRunningChanged: if (!running) parent.opacity = 0
        }
    }

    Column {
        id: column

        width: parent.width
        spacing: 4
        topPadding: 3
        bottomPadding: 3

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: line.model.dateHeader !== ""
            text: line.model.dateHeader
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(11, Font.Bold)
            color: AppTheme.colors.onSurfaceVariant
            leftPadding: 10
            rightPadding: 10
            topPadding: 4
            bottomPadding: 4
            background: Rectangle {
                radius: height / 2
                color: AppTheme.colors.surfaceContainerHigh
            }
        }

        Rectangle {
            objectName: "chatUnreadDivider"
            width: parent.width
            visible: line.model.showDivider
            height: visible ? 32 : 0
            color: Qt.alpha(AppTheme.colors.primary, 0.08)

            Label {
                anchors.centerIn: parent
                text: line.model.dividerCount + " pesan belum dibaca"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(12, Font.Bold)
                color: AppTheme.colors.primary
            }
        }

        // A member joined, or a line from the system.
        RowLayout {
            x: 12
            width: parent.width - 24
            visible: !line.isChat
            spacing: 8

            GroupAvatar {
                visible: line.model.kind === "joined"
                picture: line.model.avatarSource
                initial: line.model.avatarInitial
                radius: 12
            }
            Label {
                Layout.fillWidth: true
                text: line.model.kind === "joined" ? line.model.displayName + " bergabung sebagai anggota." : line.model.content
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.italic: true
                font.pixelSize: 12
                color: AppTheme.colors.onSurfaceVariant
            }
            Label {
                text: line.model.timeText
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(11)
                color: AppTheme.colors.onSurfaceVariant
            }
        }

        RowLayout {
            x: 12
            width: parent.width - 24
            visible: line.isChat
            spacing: 8
            layoutDirection: line.mine ? Qt.RightToLeft : Qt.LeftToRight

            GroupAvatar {
                Layout.alignment: Qt.AlignBottom
                visible: !line.mine
                picture: line.model.avatarSource
                initial: line.model.avatarInitial
                radius: 16
            }

            Rectangle {
                id: bubble

                readonly property real maxWidth: Math.min(line.width * 0.7, 504)

                Layout.maximumWidth: maxWidth
                implicitWidth: Math.min(maxWidth, bubbleColumn.implicitWidth + 24)
                implicitHeight: bubbleColumn.implicitHeight + 16
                radius: 16
                color: line.mine ? AppTheme.brand.navy : AppTheme.colors.surfaceContainerHighest

                Column {
                    id: bubbleColumn

                    x: 12
                    y: 8
                    width: bubble.width - 24
                    spacing: 2

                    Label {
                        width: Math.min(implicitWidth, parent.width)
                        visible: !line.mine && line.model.userName !== ""
                        text: line.model.userName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppTheme.bodyFont(12, Font.Bold)
                        color: AppTheme.colors.primary
                    }
                    Label {
                        width: Math.min(implicitWidth, parent.width)
                        visible: line.model.hasReply
                        text: line.model.replyToName + ": " + line.model.replyToContent
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppTheme.bodyFont(12)
                        color: line.mine ? AppTheme.brand.onNavy : AppTheme.colors.onSurfaceVariant

                        TapHandler {
                            onTapped: if (line.chat && line.model.replyToId > 0) line.chat.scrollToMessage(line.model.replyToId)
                        }
                    }
                    Label {
                        width: Math.min(implicitWidth, parent.width)
                        text: line.model.content
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppTheme.bodyFont(14)
                        color: line.mine ? AppTheme.brand.onNavy : AppTheme.colors.onSurface
                    }
                    Label {
                        anchors.right: parent.right
                        text: line.model.timeText
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(10)
                        color: line.mine ? Qt.alpha(AppTheme.brand.onNavy, 0.85) : AppTheme.colors.onSurfaceVariant
                    }
                }

                TapHandler {
                    onLongPressed: if (line.chat) line.chat.openLineMenu(line.index)
                }
            }

            Item {
                Layout.fillWidth: true
            }
        }

        Label {
            x: line.mine ? parent.width - width - 12 : 52
            visible: line.isChat && line.model.reactionCount > 0
            text: line.model.reactionEmojis.join("") + (line.model.reactionCount > 1 ? " " + line.model.reactionCount : "")
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12)
        }
    }
}
