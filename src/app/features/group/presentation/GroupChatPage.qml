import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The chat page of a group: its lines, newest at the bottom, with the
// search control, the mention navigator and the scroll-down button over
// them, then the bottom area: a read-only notice after leaving or once the
// group is archived, the composer for its people, else why the user cannot
// write. Every decision is the chat state's; this page lays out and reports
// what the list shows.
Item {
    id: chat

    property GroupDetailScreenState screen: null
    readonly property GroupChatState chatState: screen ? screen.chat : null
    readonly property string area: screen ? screen.bottomArea : "notMember"
    // The most the composer's field grows to: the page less the parts
    // beside it in the bottom area and a strip kept for the lines.
    readonly property real composerRoom: ChatViewRules.composerMaxHeight(
            chat.height, (suggestions.visible ? suggestions.implicitHeight : 0)
            + (replyPreview.visible ? replyPreview.implicitHeight : 0) + 16)

    objectName: "groupChatPage"

    // The mention navigator filled from a chat state; it floats over the
    // lines or stands beside the member suggestions.
    component ChatMentionNav: MentionNavButtons {
        id: filled

        property GroupChatState source: null

        hasOlder: filled.source !== null && filled.source.hasOlderMention
        hasNewer: filled.source !== null && filled.source.hasNewerMention
        olderUnread: filled.source ? filled.source.olderUnreadMentions : 0
        olderRead: filled.source ? filled.source.olderReadMentions : 0
        newerUnread: filled.source ? filled.source.newerUnreadMentions : 0
        newerRead: filled.source ? filled.source.newerReadMentions : 0
        onMention: if (filled.source) filled.source.onMentionButton()
        onUp: if (filled.source) filled.source.onMentionUp()
        onDown: if (filled.source) filled.source.onMentionDown()
    }

    // Brings a search control in or takes it out in 220 ms: opacity and
    // horizontal stretch together, easing out when coming in and in when
    // going out.
    component SearchControlSwitch: ParallelAnimation {
        id: switching

        property Item control: null
        property Scale stretch: null
        property bool entering: false

        // Where the control stands at once, without animating.
        function place(shown) {
            switching.stop()
            switching.control.opacity = shown ? 1 : 0
            switching.stretch.xScale = shown ? 1 : 0
        }
        function turn(shown) {
            switching.stop()
            switching.entering = shown
            switching.start()
        }

        NumberAnimation {
            target: switching.control
            property: "opacity"
            to: switching.entering ? 1 : 0
            duration: 220
            easing.type: switching.entering ? Easing.OutCubic : Easing.InCubic
        }
        NumberAnimation {
            target: switching.stretch
            property: "xScale"
            to: switching.entering ? 1 : 0
            duration: 220
            easing.type: switching.entering ? Easing.OutCubic : Easing.InCubic
        }
    }

    // Any press on the page ends the pulse of a line jumped to.
    PointHandler {
        onActiveChanged: if (active && chat.chatState) chat.chatState.stopPulse()
    }

    Connections {
        target: chat.screen

        function onScrollToNewest() {
            lines.scrollTo(0, 0, 300, Easing.OutCubic)
        }
        // A reload places the list again once it ends.
        function onLoadingChanged() {
            if (chat.screen && chat.screen.loading)
                lines.placed = false
            else
                lines.placeWhenReady()
        }
    }

    Connections {
        target: chat.chatState

        function onScrollRequested(index, position, durationMs, easing) {
            lines.scrollTo(index, position, durationMs, easing)
        }
        function onComposerReplaced(text, cursor) {
            composerField.text = text
            composerField.cursorPosition = cursor
        }
        function onLineMenuRequested(row) {
            lineMenu.openFor(row)
        }
        function onReactionDetailsRequested(reactions) {
            reactionDetails.show(reactions)
        }
        function onSearchFieldCleared() {
            searchBar.text = ""
            lines.forceActiveFocus()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: lines

                // Puts row `index` with its bottom edge at `position` of the
                // height (0 the bottom edge, 0.5 the middle), over `duration`
                // ms along the curve `easing`.
                function scrollTo(index, position, duration, easing) {
                    if (index < 0 || index >= count)
                        return
                    lines.userMoved = true
                    lines.followsNewest = index === 0 && position <= 0
                    scrollAnimation.stop()
                    const from = contentY
                    positionViewAtIndex(index, position >= 0.5 ? ListView.Center : ListView.Beginning)
                    const item = itemAtIndex(index)
                    if (item && position > 0 && position < 0.5) {
                        const bottom = item.mapToItem(lines, 0, item.height).y
                        contentY += bottom - height * (1 - position)
                    }
                    const lowest = originY
                    const highest = originY + Math.max(0, contentHeight + topMargin + bottomMargin - height)
                    const to = Math.max(lowest - topMargin, Math.min(contentY, highest))
                    if (duration <= 0) {
                        contentY = to
                        return
                    }
                    contentY = from
                    scrollAnimation.from = from
                    scrollAnimation.to = to
                    scrollAnimation.duration = duration
                    scrollAnimation.easing.type = easing
                    scrollAnimation.start()
                }
                // The opening place, once the page has its lines and its
                // size, whether the page was made before the load ended or
                // after: nothing is reported, so nothing is marked read,
                // before the list stands there.
                function placeWhenReady() {
                    if (lines.placed || !chat.chatState || !chat.screen || chat.screen.loading || count === 0
                            || height <= 0 || width <= 1)
                        return
                    lines.placed = true
                    lines.userMoved = false
                    placeInitially()
                }
                // The unread divider's line in the middle, or its top at the
                // top when it is taller than the view; else the newest line
                // at the bottom.
                function placeInitially() {
                    scrollAnimation.stop()
                    // Lines that came live since the load move the divider's line up.
                    const divider = chat.chatState.unreadDividerIndex
                    const index = chat.chatState.initialIndex > 0 && divider > 0 ? divider : chat.chatState.initialIndex
                    if (index > 0 && index < count) {
                        positionViewAtIndex(index, ListView.Center)
                        const item = itemAtIndex(index)
                        if (item && item.height > height - topMargin - bottomMargin)
                            positionViewAtIndex(index, ListView.End)
                        lines.followsNewest = false
                    } else {
                        positionViewAtBeginning()
                        lines.followsNewest = true
                    }
                    rememberAnchor()
                    reportTimer.restart()
                }
                // Keeps the newest line in view when the space of the list
                // changes or a line arrives, while the list follows it.
                function keepNewest() {
                    if (!lines.followsNewest || !lines.placed)
                        return
                    scrollAnimation.stop()
                    positionViewAtBeginning()
                }
                // Lines take their height when laid out, and some take more
                // a moment later; one that arrives, or is made as the list
                // moves, shifts those laid out before it. Until the reader
                // moves the list it stays at its opening place, and while it
                // follows the newest line that line stays at the bottom;
                // what it shows is reported once it stands there.
                function relaidOut() {
                    lines.relaid = true
                    reportTimer.restart()
                }
                function report() {
                    if (!chat.chatState || !lines.placed)
                        return
                    if (lines.relaid) {
                        lines.relaid = false
                        if (!lines.userMoved)
                            placeInitially()
                        else if (lines.followsNewest && !scrollAnimation.running)
                            keepNewest()
                        // What placing it lays out on the way counts for nothing.
                        lines.relaid = false
                    }
                    chat.chatState.reportView(lines)
                    if (!scrollAnimation.running)
                        lines.followsNewest = chat.chatState.showsNewest()
                }
                // The line at the bottom edge and how far its bottom sits
                // above that edge, so a resize keeps what the reader sees.
                property int anchorIndex: -1
                property real anchorOffset: 0
                // Whether the list has taken its opening place since the last load.
                property bool placed: false
                // Whether the reader has moved the list since then; until
                // then a change of its size places it again.
                property bool userMoved: false
                // The newest line shows at the bottom and is kept there.
                property bool followsNewest: false
                // Lines were laid out anew since the last report.
                property bool relaid: false
                // The reader took the list elsewhere: it neither holds its
                // opening place nor follows the newest line.
                function movedByReader() {
                    lines.userMoved = true
                    lines.followsNewest = false
                }
                function rememberAnchor() {
                    const index = indexAt(width / 2, contentY + height - 1)
                    const item = index >= 0 ? itemAtIndex(index) : null
                    anchorIndex = item ? index : -1
                    anchorOffset = item ? height - item.mapToItem(lines, 0, item.height).y : 0
                }
                function restoreAnchor() {
                    const index = anchorIndex
                    const offset = anchorOffset
                    if (index < 0 || index >= count)
                        return
                    positionViewAtIndex(index, ListView.Beginning)
                    contentY += offset
                }

                objectName: "chatLines"
                anchors.fill: parent
                verticalLayoutDirection: ListView.BottomToTop
                topMargin: 8
                bottomMargin: 8
                spacing: 4
                clip: true
                activeFocusOnTab: true
                keyNavigationEnabled: true
                reuseItems: true
                model: chat.chatState ? chat.chatState.model : null
                ScrollBar.vertical: ScrollBar {
                    onPressedChanged: if (pressed) lines.movedByReader()
                }
                Accessible.name: "Riwayat chat"
                Accessible.role: Accessible.List
                // Whether the keyboard focus was inside the list when it last moved.
                property bool focusInside: false
                // A line or a part of one reached with the keyboard scrolls
                // into view: the reader has moved the list. The focus coming
                // into the list lands on a line in view, not on one the reader
                // has scrolled away from.
                Connections {
                    target: lines.Window.window

                    function onActiveFocusItemChanged() {
                        const item = lines.Window.activeFocusItem
                        const entering = !lines.focusInside && lines.activeFocus
                        lines.focusInside = lines.activeFocus
                        if (entering && item !== null && item === lines.currentItem) {
                            const top = item.mapToItem(lines, 0, 0).y
                            const shown = lines.indexAt(lines.contentX + lines.width / 2, lines.contentY + lines.height / 2)
                            if ((top + item.height <= 0 || top >= lines.height) && shown >= 0) {
                                lines.currentIndex = shown
                                return
                            }
                        }
                        const before = lines.contentY
                        FocusScroller.bringIntoView(lines, item)
                        if (lines.contentY !== before)
                            lines.movedByReader()
                    }
                }

                onContentYChanged: {
                    if (!scrollAnimation.running)
                        rememberAnchor()
                    reportTimer.restart()
                }
                onHeightChanged: sizeChanged()
                onWidthChanged: sizeChanged()
                onCountChanged: {
                    if (!lines.placed)
                        placeWhenReady()
                    else
                        keepNewest()
                    reportTimer.restart()
                }
                onMovementStarted: movedByReader()
                // Lines on a page the pager has not yet brought into view are
                // not seen: what shows is reported again when it comes.
                onVisibleChanged: reportTimer.restart()
                // Lines laid out anew move without the list scrolling.
                onContentHeightChanged: relaidOut()
                onOriginYChanged: relaidOut()
                Component.onCompleted: placeWhenReady()

                function sizeChanged() {
                    if (!lines.placed)
                        placeWhenReady()
                    else if (!lines.userMoved)
                        placeInitially()
                    else if (lines.followsNewest)
                        keepNewest()
                    else
                        restoreAnchor()
                    reportTimer.restart()
                }

                Keys.onPressed: event => {
                    // Up and Down move through the lines in the list's own way.
                    if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        movedByReader()
                        return
                    }
                    if (event.key === Qt.Key_PageUp)
                        contentY = Math.max(originY - topMargin, contentY - height * 0.9)
                    else if (event.key === Qt.Key_PageDown)
                        contentY = Math.min(originY + contentHeight - height + bottomMargin, contentY + height * 0.9)
                    else
                        return
                    movedByReader()
                    event.accepted = true
                }

                // What the list shows is reported once per turn of the event loop.
                Timer {
                    id: reportTimer

                    interval: 0
                    onTriggered: lines.report()
                }

                NumberAnimation {
                    id: scrollAnimation

                    target: lines
                    property: "contentY"
                    easing.type: Easing.OutCubic
                }

                // The view is gone for a moment while the page closes.
                delegate: GroupChatLine {
                    width: ListView.view ? ListView.view.width : 0
                }
            }

            // Search: the button once the chat holds enough lines, the bar
            // while open. The control coming in grows from its right edge
            // while fading in; the one going out shrinks back to it and fades.
            ChatSearchButton {
                id: searchButton

                readonly property bool shown: chat.chatState !== null && chat.chatState.searchAvailable
                                              && !chat.chatState.searchOpen

                objectName: "chatSearchButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                visible: opacity > 0
                enabled: shown
                opacity: 0
                transform: Scale {
                    id: searchButtonStretch

                    origin.x: searchButton.width
                    xScale: 0
                }
                onShownChanged: searchButtonSwitch.turn(shown)
                Component.onCompleted: searchButtonSwitch.place(shown)
                onTap: chat.chatState.openSearch()

                SearchControlSwitch {
                    id: searchButtonSwitch

                    control: searchButton
                    stretch: searchButtonStretch
                }
            }

            ChatSearchBar {
                id: searchBar

                readonly property bool shown: chat.chatState !== null && chat.chatState.searchOpen

                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 8
                visible: opacity > 0
                enabled: shown
                opacity: 0
                transform: Scale {
                    id: searchBarStretch

                    origin.x: searchBar.width
                    xScale: 0
                }
                searching: chat.chatState !== null && chat.chatState.searching
                resultCount: chat.chatState ? chat.chatState.searchResultCount : 0
                position: chat.chatState ? chat.chatState.searchPosition : 0
                hasQuery: chat.chatState !== null && chat.chatState.searchQuery !== ""
                olderEnabled: chat.chatState !== null && chat.chatState.canSearchOlder
                newerEnabled: chat.chatState !== null && chat.chatState.canSearchNewer
                onShownChanged: searchBarSwitch.turn(shown)
                Component.onCompleted: searchBarSwitch.place(shown)
                onTextEdited: text => chat.chatState.searchTextChanged(text)
                onSubmitted: chat.chatState.searchOlder()
                onOlder: chat.chatState.searchOlder()
                onNewer: chat.chatState.searchNewer()
                onClose: chat.chatState.closeSearch()

                SearchControlSwitch {
                    id: searchBarSwitch

                    control: searchBar
                    stretch: searchBarStretch
                }
            }

            // The mention navigator, at the lower right while no suggestions show.
            ChatMentionNav {
                objectName: "chatMentionNav"
                source: chat.chatState
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                visible: chat.chatState !== null && chat.chatState.mentionNavPlace === GroupChatState.NavOverLines
            }

            ScrollToBottomButton {
                objectName: "chatScrollDownButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                visible: chat.chatState !== null && chat.chatState.showScrollDown
                unreadCount: chat.screen ? chat.screen.unreadChatCount : 0
                onTap: chat.chatState.scrollToBottom()
            }
        }

        // Read-only: after leaving, or in an archived group.
        Rectangle {
            objectName: "chatReadOnlyNotice"
            Layout.fillWidth: true
            visible: chat.area === "left" || chat.area === "archived"
            implicitHeight: noticeRow.implicitHeight + 24
            color: AppTheme.colors.surfaceContainerHigh

            RowLayout {
                id: noticeRow

                anchors.fill: parent
                anchors.margins: 12
                spacing: 10

                AppIcon {
                    name: "lock"
                    size: 20
                    color: AppTheme.colors.onSurfaceVariant
                }
                Label {
                    Layout.fillWidth: true
                    text: chat.screen ? chat.screen.bottomNotice : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(13)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
        }

        Rectangle {
            objectName: "chatNotMemberNotice"
            Layout.fillWidth: true
            visible: chat.area === "notMember"
            implicitHeight: notMemberText.implicitHeight + 28
            color: AppTheme.colors.surface

            Rectangle {
                width: parent.width
                height: 1
                color: AppTheme.colors.outlineVariant
            }
            Label {
                id: notMemberText

                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: chat.screen ? chat.screen.bottomNotice : ""
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(13, Font.Bold)
                color: AppTheme.colors.onSurface
            }
        }

        // Mention suggestions above the composer, with the navigator beside them.
        MentionSuggestionList {
            id: suggestions

            objectName: "chatMentionSuggestions"
            Layout.fillWidth: true
            visible: chat.chatState !== null && chat.chatState.suggestionsShown
            suggestions: chat.chatState ? chat.chatState.mentionSuggestions : []
            currentIndex: chat.chatState ? chat.chatState.suggestionIndex : 0
            mentionNav: chat.chatState !== null && chat.chatState.mentionNavPlace === GroupChatState.NavBesideSuggestions
                        ? besideNav : null

            ChatMentionNav {
                id: besideNav

                objectName: "chatMentionNavBeside"
                source: chat.chatState
                visible: chat.chatState !== null && chat.chatState.mentionNavPlace === GroupChatState.NavBesideSuggestions
            }
            onSelected: member => {
                chat.chatState.insertMention(member)
                composerField.forceActiveFocus()
            }
        }

        // The line being answered.
        Rectangle {
            id: replyPreview

            objectName: "chatReplyPreview"
            Layout.fillWidth: true
            visible: chat.area === "composer" && chat.chatState !== null && chat.chatState.hasReply
            implicitHeight: replyRow.implicitHeight + 12
            color: AppTheme.colors.surfaceContainerHigh

            RowLayout {
                id: replyRow

                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 4
                spacing: 8

                Rectangle {
                    Layout.fillHeight: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    implicitWidth: 3
                    color: AppTheme.colors.primary
                }
                AppIcon {
                    objectName: "chatReplyPreviewIcon"
                    name: "reply"
                    size: 20
                    color: AppTheme.colors.primary
                }
                Column {
                    Layout.fillWidth: true

                    Label {
                        objectName: "chatReplyPreviewName"
                        width: parent.width
                        text: chat.chatState ? "Membalas ke: " + chat.chatState.replyName : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppTheme.bodyFont(12, Font.Bold)
                        color: AppTheme.colors.primary
                    }
                    Label {
                        objectName: "chatReplyPreviewContent"
                        width: parent.width
                        text: chat.chatState ? chat.chatState.replyContent : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: AppTheme.bodyFont(12)
                    }
                }
                IconButton {
                    objectName: "chatReplyPreviewClose"
                    iconName: "close"
                    label: "Batal membalas"
                    onClicked: chat.chatState.clearReply()
                }
            }
        }

        // The composer: a filled, fully rounded field that grows with its
        // text, line after line; taller than the room the page leaves it, it
        // scrolls inside and cuts nothing. Enter sends, Shift+Enter starts a
        // new line.
        RowLayout {
            objectName: "chatComposer"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: chat.area === "composer"
            spacing: 8

            Rectangle {
                id: composerBox

                objectName: "chatComposerBox"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                Layout.preferredHeight: Math.min(composerField.implicitHeight, chat.composerRoom)
                radius: Math.min(height / 2, 24)
                color: AppTheme.colors.surfaceContainerHighest
                clip: true

                Flickable {
                    id: composerFlickable

                    objectName: "chatComposerFlickable"
                    anchors.fill: parent
                    boundsBehavior: Flickable.StopAtBounds
                    flickableDirection: Flickable.VerticalFlick
                    ScrollBar.vertical: ScrollBar {
                        objectName: "chatComposerScrollBar"
                    }

                    TextArea.flickable: TextArea {
                        id: composerField

                        // The chat takes the keys it has a use for: Enter
                        // sends, or chooses while suggestions show, as Tab
                        // does; Up, Down and Escape act on the suggestions.
                        // Shift+Enter starts a new line; Tab otherwise moves
                        // the focus on, as Shift+Tab moves it back.
                        function keyPressed(event) {
                            if (chat.chatState && chat.chatState.composerKey(event.key, event.modifiers)) {
                                event.accepted = true
                            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                                event.accepted = true
                                if (composerField.selectedText.length > 0)
                                    composerField.remove(composerField.selectionStart, composerField.selectionEnd)
                                composerField.insert(composerField.cursorPosition, "\n")
                            } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                                event.accepted = true
                                const next = composerField.nextItemInFocusChain(event.key === Qt.Key_Tab)
                                if (next)
                                    next.forceActiveFocus(event.key === Qt.Key_Tab ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                            }
                        }

                        objectName: "chatComposerField"
                        placeholderText: "Ketik pesan..."
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        leftPadding: 16
                        rightPadding: 16
                        topPadding: 12
                        bottomPadding: 12
                        background: null
                        Accessible.name: "Pesan"
                        onTextChanged: if (chat.chatState) chat.chatState.composerChanged(text, cursorPosition)
                        onCursorPositionChanged: if (chat.chatState) chat.chatState.composerChanged(text, cursorPosition)
                        Keys.onPressed: event => composerField.keyPressed(event)
                    }
                }
            }
            // A navy circle, usable whatever the field holds; while a
            // message is on its way it turns into a progress indicator.
            RaisedCircleButton {
                id: sendButton

                readonly property bool busy: chat.chatState !== null && chat.chatState.sending

                objectName: "chatSendButton"
                Layout.alignment: Qt.AlignBottom
                diameter: 48
                fill: AppTheme.brand.navy
                outlined: false
                iconName: "send"
                iconSize: 20
                iconColor: busy ? "transparent" : AppTheme.brand.onNavy
                label: "Kirim"
                enabled: chat.chatState !== null && !busy
                onClicked: chat.chatState.sendChat()

                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: sendButton.busy
                    running: visible
                    Material.accent: AppTheme.brand.onNavy
                }
            }
        }
    }

    // The line's menu: quick reactions and the emoji picker, reply and copy.
    // The line's menu and the emoji picker opened from it act on the line
    // the chat state took when the menu opened, whatever arrives meanwhile.
    ChatLineMenu {
        id: lineMenu

        // A history item's text; empty when it has none.
        function textOf(item) {
            return item && item.content ? String(item.content) : ""
        }
        function openFor(row) {
            lineMenu.content = lineMenu.textOf(chat.chatState.model.lineAt(row))
            lineMenu.open()
        }

        onReacted: emoji => chat.chatState.reactToMenuLine(emoji)
        onEmojiPickerRequested: emojiSheet.open()
        onReplyRequested: {
            chat.chatState.replyToMenuLine()
            composerField.forceActiveFocus()
        }
    }

    EmojiPickerSheet {
        id: emojiSheet

        onChosen: emoji => chat.chatState.reactToMenuLine(emoji)
    }

    ReactionDetailsSheet {
        id: reactionDetails
    }
}
