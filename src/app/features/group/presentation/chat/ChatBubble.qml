import QtQuick
import Orvelia

// One chat line: the bubble (navy on the right for one's own lines, the
// surface on the left with the sender's avatar and name for others'), the
// quoted line it answers, the text with its mentions and search hits, the
// time, and the reactions under it. While `pulseColor` is not transparent
// the whole line is painted with it.
//
// A long press (a right click, or the menu key when focused) asks for the
// line's menu, except in an archived group or after leaving it; a tap on
// the quote asks to jump to the quoted line; a tap on the reactions asks
// for their details.
Item {
    id: line

    property bool mine: false
    property string senderName
    // An address for the sender's picture; empty for none.
    property string senderPicture
    property string content
    property var mentionNames: []
    // The search query while the search is open; empty otherwise.
    property string highlight
    property string time
    // The line's "reply_to" map, or nothing.
    property var replyTo: null
    property var reactions: []
    property color pulseColor: "transparent"
    property bool isArchived: false
    property bool hasLeft: false
    // The width of the window the chat is in; the bubble keeps to 0.7 of it.
    property real windowWidth: Window.width > 0 ? Window.width : width

    readonly property real maxBubbleWidth: ChatViewRules.bubbleMaxWidth(windowWidth)
    readonly property var quote: ChatViewRules.replyQuote(replyTo)
    readonly property alias bubbleItem: bubble
    // How wide the text is laid out, and whether the time shares its line.
    readonly property real textWidth: bubble.textWidth
    readonly property bool timeInline: bubble.timeInline
    // The text has a mention or a search hit to mark.
    // A text of several lines is laid out as the marked text is too.
    readonly property bool marked: content.indexOf("\n") >= 0
                                   || ChatViewRules.hasMarks(content, mentionNames ? mentionNames : [], highlight)

    // The parts most lines do without are made the first time the line
    // needs them: the avatar on others' lines, the quote and the reaction
    // pill. A line reused for another keeps what it has made and hides
    // what the new one lacks, so scrolling does not make and drop them
    // again and again. The marked text, whose size the bubble's follows,
    // is dropped as soon as the line has no marks.
    function updateParts() {
        line.place(markedBody, "MarkedLineText.qml", false)
        line.place(avatarLoader, "ChatBubbleAvatar.qml", true)
        line.place(quoteLoader, "ChatBubbleQuote.qml", true)
        line.place(reactionsLoader, "ChatBubbleReactions.qml", true)
    }
    function place(loader, file, keep) {
        if (loader.wanted && !loader.item)
            loader.setSource(file, { bubble: line })
        else if (!loader.wanted && !keep && loader.item)
            loader.source = ""
    }

    signal longPressed()
    signal replyTapped(string replyId)
    signal reactionsTapped()

    // The line's menu, unless the group is archived or the user has left.
    function requestMenu() {
        if (!line.isArchived && !line.hasLeft)
            line.longPressed()
    }

    objectName: "chatBubble"
    implicitHeight: column.implicitHeight + 8
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: (mine ? "Anda" : (senderName.length > 0 ? senderName : "Seseorang")) + ": " + content + (time.length > 0 ? ", " + time : "")
    Accessible.onPressAction: requestMenu()
    Keys.onMenuPressed: requestMenu()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            line.requestMenu()
            event.accepted = true
        }
    }

    Component.onCompleted: updateParts()

    Rectangle {
        objectName: "chatBubblePulse"
        anchors.fill: parent
        color: line.pulseColor
    }

    FocusRing {
        shown: line.activeFocus
        gap: -2
    }

    Column {
        id: column

        x: line.mine ? line.width - width - 12 : 12
        y: 4
        spacing: 2

        Row {
            id: bubbleRow

            x: line.mine ? parent.width - width : 0
            spacing: 8

            // Only others' lines show the sender's avatar.
            Loader {
                id: avatarLoader

                property bool wanted: !line.mine

                visible: wanted && item !== null
                onWantedChanged: line.updateParts()
            }

            Rectangle {
                id: bubble

                objectName: "chatBubbleBody"
                readonly property real innerMax: Math.max(0, line.maxBubbleWidth - 24)
                // Text and time share a line when both fit.
                // The text's natural width, rounded up to whole pixels so
                // that laying it out at that width never wraps it.
                readonly property real bodyWidth: Math.ceil(markedBody.item ? (markedBody.item as MarkedLineText).naturalWidth
                                                                            : plainBody.implicitWidth)
                readonly property bool timeInline: bodyWidth + 8 + timeLabel.implicitWidth <= innerMax
                readonly property real textWidth: Math.min(bodyWidth, innerMax)
                readonly property real contentWidth: Math.min(innerMax, Math.max(
                        timeInline ? bodyWidth + 8 + timeLabel.implicitWidth : Math.max(textWidth, timeLabel.implicitWidth),
                        nameLabel.visible ? nameLabel.implicitWidth : 0,
                        quoteLoader.visible ? quoteLoader.implicitWidth : 0))

                width: contentWidth + 24
                height: inner.height + 16
                radius: 16
                color: line.mine ? AppTheme.brand.navy : AppTheme.colors.surfaceContainerHighest

                // The bottom corner on the sender's side is square. Placed
                // by position, not by anchors: a line reused for one of the
                // other side would otherwise hold both edges for a moment
                // and keep the whole bubble's width.
                Rectangle {
                    objectName: "chatBubbleCorner"
                    x: line.mine ? parent.width - width : 0
                    y: parent.height - height
                    width: parent.radius
                    height: parent.radius
                    color: parent.color
                }

                TapHandler {
                    objectName: "chatBubbleLongPress"
                    onLongPressed: line.requestMenu()
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: line.requestMenu()
                }

                Column {
                    id: inner

                    x: 12
                    y: 8
                    width: bubble.contentWidth
                    spacing: 4

                    // The quoted line, made only for a line that answers another.
                    Loader {
                        id: quoteLoader

                        property bool wanted: line.quote.present === true

                        width: inner.width
                        visible: wanted && item !== null
                        onWantedChanged: line.updateParts()
                    }

                    Text {
                        id: nameLabel

                        objectName: "chatBubbleSender"
                        visible: !line.mine && line.senderName.length > 0
                        width: Math.min(implicitWidth, inner.width)
                        text: line.senderName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppTheme.bodyFont(13, Font.Bold)
                        color: AppTheme.colors.primary
                    }

                    Item {
                        readonly property Item body: markedBody.item ? markedBody : plainBody

                        width: inner.width
                        height: bubble.timeInline ? Math.max(body.height, timeLabel.height) : body.height + timeLabel.height

                        // Most lines have no mention or search hit: plain
                        // text then; the marked text only where it is needed.
                        Text {
                            id: plainBody

                            objectName: "chatBubbleText"
                            visible: !line.marked
                            width: bubble.textWidth
                            text: line.marked ? "" : line.content
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppTheme.bodyFont(14)
                            color: line.mine ? AppTheme.brand.onNavy : AppTheme.colors.onSurface
                        }
                        Loader {
                            id: markedBody

                            property bool wanted: line.marked

                            onWantedChanged: line.updateParts()
                        }
                        Text {
                            id: timeLabel

                            objectName: "chatBubbleTime"
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            text: line.time
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(11)
                            color: line.mine ? Qt.rgba(AppTheme.brand.onNavy.r, AppTheme.brand.onNavy.g, AppTheme.brand.onNavy.b, 0.85)
                                             : AppTheme.colors.onSurfaceVariant
                        }
                    }
                }
            }
        }

        // The reactions, made only for a line that has some.
        Loader {
            id: reactionsLoader

            property bool wanted: line.reactions ? line.reactions.length > 0 : false

            x: line.mine ? parent.width - width : 40
            visible: wanted && item !== null
            onWantedChanged: line.updateParts()
        }
    }
}
