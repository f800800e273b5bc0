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

    objectName: "groupChatPage"

    // Any press on the page ends the pulse of a line jumped to.
    PointHandler {
        onActiveChanged: if (active && chat.chatState) chat.chatState.stopPulse()
    }

    Connections {
        target: chat.screen

        function onScrollToNewest() {
            lines.scrollTo(0, 0, 300)
        }
        function onLoadingChanged() {
            if (chat.screen && !chat.screen.loading && chat.chatState)
                lines.placeInitially()
        }
    }

    Connections {
        target: chat.chatState

        function onScrollRequested(index, position, durationMs) {
            lines.scrollTo(index, position, durationMs)
        }
        function onComposerReplaced(text, cursor) {
            composerField.text = text
            composerField.cursorPosition = cursor
        }
        function onLineMenuRequested(row) {
            lineMenu.openFor(row)
        }
        function onSearchFieldCleared() {
            searchField.text = ""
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
                // height (0 the bottom edge, 0.5 the middle), over `duration` ms.
                function scrollTo(index, position, duration) {
                    if (index < 0 || index >= count)
                        return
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
                    scrollAnimation.start()
                }
                function placeInitially() {
                    if (!chat.chatState || count === 0)
                        return
                    const index = chat.chatState.initialIndex
                    scrollTo(index, index > 0 ? 0.5 : 0, 0)
                    Qt.callLater(report)
                }
                function report() {
                    if (chat.chatState)
                        chat.chatState.reportView(lines)
                }
                // The line at the bottom edge and how far its bottom sits
                // above that edge, so a resize keeps what the reader sees.
                property int anchorIndex: -1
                property real anchorOffset: 0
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
                ScrollBar.vertical: ScrollBar {}
                Accessible.name: "Riwayat chat"
                Accessible.role: Accessible.List

                onContentYChanged: {
                    if (!scrollAnimation.running)
                        rememberAnchor()
                    Qt.callLater(report)
                }
                onHeightChanged: {
                    restoreAnchor()
                    Qt.callLater(report)
                }
                onCountChanged: Qt.callLater(report)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_PageUp)
                        contentY = Math.max(originY - topMargin, contentY - height * 0.9)
                    else if (event.key === Qt.Key_PageDown)
                        contentY = Math.min(originY + contentHeight - height + bottomMargin, contentY + height * 0.9)
                    else
                        return
                    event.accepted = true
                }

                NumberAnimation {
                    id: scrollAnimation

                    target: lines
                    property: "contentY"
                    easing.type: Easing.OutCubic
                }

                delegate: GroupChatLine {
                    width: ListView.view.width
                }
            }

            // Search: the button once the chat holds enough lines, the bar while open.
            IconButton {
                objectName: "chatSearchButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 8
                visible: chat.chatState && chat.chatState.searchAvailable && !chat.chatState.searchOpen
                iconName: "search"
                label: "Cari pesan"
                onClicked: {
                    chat.chatState.openSearch()
                    searchField.forceActiveFocus()
                }
            }

            Pane {
                objectName: "chatSearchBar"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 8
                visible: chat.chatState && chat.chatState.searchOpen
                padding: 4
                Material.elevation: 2

                RowLayout {
                    anchors.fill: parent
                    spacing: 4

                    TextField {
                        id: searchField

                        objectName: "chatSearchField"
                        Layout.fillWidth: true
                        placeholderText: "Cari pesan..."
                        Accessible.name: "Cari pesan"
                        onTextChanged: if (chat.chatState) chat.chatState.searchTextChanged(text)
                        onAccepted: chat.chatState.searchOlder()
                        Keys.onEscapePressed: chat.chatState.closeSearch()
                    }
                    BusyIndicator {
                        visible: chat.chatState && chat.chatState.searching
                        running: visible
                        implicitWidth: 28
                        implicitHeight: 28
                    }
                    Label {
                        visible: chat.chatState && chat.chatState.searchQuery !== "" && !chat.chatState.searching
                        text: chat.chatState ? (chat.chatState.searchResultCount > 0
                                                ? chat.chatState.searchPosition + "/" + chat.chatState.searchResultCount
                                                : "0/0") : ""
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12)
                    }
                    IconButton {
                        iconName: "keyboard_arrow_up"
                        label: "Hasil lebih lama"
                        enabled: chat.chatState && chat.chatState.canSearchOlder
                        onClicked: chat.chatState.searchOlder()
                    }
                    IconButton {
                        iconName: "keyboard_arrow_down"
                        label: "Hasil lebih baru"
                        enabled: chat.chatState && chat.chatState.canSearchNewer
                        onClicked: chat.chatState.searchNewer()
                    }
                    IconButton {
                        iconName: "close"
                        label: "Tutup pencarian"
                        onClicked: chat.chatState.closeSearch()
                    }
                }
            }

            // The mention navigator, at the lower right.
            Column {
                objectName: "chatMentionNav"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                spacing: 4
                visible: chat.chatState && chat.chatState.showMentionNav && chat.chatState.mentionSuggestions.length === 0

                IconButton {
                    visible: chat.chatState && chat.chatState.hasOlderMention
                    iconName: "keyboard_arrow_up"
                    label: "Sebutan lebih lama"
                    onClicked: chat.chatState.onMentionUp()
                }
                RoundButton {
                    objectName: "chatMentionButton"
                    text: "@"
                    Accessible.name: "Sebutan untuk Anda"
                    Accessible.onPressAction: clicked()
                    onClicked: chat.chatState.onMentionButton()
                }
                IconButton {
                    visible: chat.chatState && chat.chatState.hasNewerMention
                    iconName: "keyboard_arrow_down"
                    label: "Sebutan lebih baru"
                    onClicked: chat.chatState.onMentionDown()
                }
            }

            RoundButton {
                objectName: "chatScrollDownButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                visible: chat.chatState && chat.chatState.showScrollDown
                text: chat.screen && chat.screen.unreadChatCount > 0 ? chat.screen.unreadChatCount : ""
                Accessible.name: "Ke pesan terbaru"
                Accessible.onPressAction: clicked()
                onClicked: chat.chatState.scrollToBottom()

                AppIcon {
                    anchors.centerIn: parent
                    visible: parent.text === ""
                    name: "arrow_downward"
                    size: 20
                }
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

        // Mention suggestions above the composer.
        ListView {
            objectName: "chatMentionSuggestions"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 200)
            visible: chat.area === "composer" && count > 0
            clip: true
            currentIndex: -1
            model: chat.chatState ? chat.chatState.mentionSuggestions : []

            onCurrentIndexChanged: {
                if (currentIndex < 0)
                    return
                const member = chat.chatState.mentionSuggestions[currentIndex]
                currentIndex = -1
                chat.chatState.insertMention(member)
                composerField.forceActiveFocus()
            }

            delegate: ItemDelegate {
                required property var modelData
                required property int index

                width: ListView.view.width
                text: modelData.name
                Accessible.name: "Sebut " + modelData.name
                Accessible.onPressAction: clicked()
                onClicked: ListView.view.currentIndex = index

                contentItem: Label {
                    text: parent.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
            }
        }

        // The line being answered.
        Rectangle {
            objectName: "chatReplyPreview"
            Layout.fillWidth: true
            visible: chat.area === "composer" && chat.chatState && chat.chatState.hasReply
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
                Column {
                    Layout.fillWidth: true

                    Label {
                        width: parent.width
                        text: chat.chatState ? chat.chatState.replyName : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppTheme.bodyFont(12, Font.Bold)
                        color: AppTheme.colors.primary
                    }
                    Label {
                        width: parent.width
                        text: chat.chatState ? chat.chatState.replyContent : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: AppTheme.bodyFont(12)
                    }
                }
                IconButton {
                    iconName: "close"
                    label: "Batal membalas"
                    onClicked: chat.chatState.clearReply()
                }
            }
        }

        RowLayout {
            objectName: "chatComposer"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: chat.area === "composer"
            spacing: 8

            TextField {
                id: composerField

                objectName: "chatComposerField"
                Layout.fillWidth: true
                placeholderText: "Ketik pesan..."
                Accessible.name: "Pesan"
                onTextChanged: if (chat.chatState) chat.chatState.composerChanged(text, cursorPosition)
                onCursorPositionChanged: if (chat.chatState) chat.chatState.composerChanged(text, cursorPosition)
                onAccepted: chat.chatState.sendChat()
            }
            RoundButton {
                objectName: "chatSendButton"
                enabled: chat.chatState && !chat.chatState.sending
                Material.background: AppTheme.brand.navy
                Accessible.name: "Kirim"
                Accessible.onPressAction: clicked()
                onClicked: chat.chatState.sendChat()

                contentItem: Item {
                    implicitWidth: 20
                    implicitHeight: 20

                    AppIcon {
                        anchors.centerIn: parent
                        visible: !(chat.chatState && chat.chatState.sending)
                        name: "send"
                        size: 20
                        color: AppTheme.brand.onNavy
                    }
                    BusyIndicator {
                        anchors.fill: parent
                        visible: chat.chatState && chat.chatState.sending
                        running: visible
                        Material.accent: AppTheme.brand.onNavy
                    }
                }
            }
        }
    }

    // The line's menu: quick reactions, reply and copy.
    Menu {
        id: lineMenu

        property int row: -1

        function openFor(row) {
            lineMenu.row = row
            popup()
        }

        ListView {
            objectName: "chatQuickReactions"
            width: 6 * 48
            height: 48
            orientation: ListView.Horizontal
            interactive: false
            currentIndex: -1
            model: chat.chatState ? chat.chatState.quickReactions : []

            onCurrentIndexChanged: {
                if (currentIndex < 0)
                    return
                const emoji = chat.chatState.quickReactions[currentIndex]
                const row = lineMenu.row
                currentIndex = -1
                lineMenu.close()
                chat.chatState.react(row, emoji)
            }

            delegate: ToolButton {
                required property string modelData
                required property int index

                width: 48
                height: 48
                text: modelData
                font.pixelSize: 22
                Accessible.name: "Reaksi " + modelData
                Accessible.onPressAction: clicked()
                onClicked: ListView.view.currentIndex = index
            }
        }
        MenuSeparator {}
        MenuItem {
            text: "Reply"
            onTriggered: chat.chatState.replyToRow(lineMenu.row)
        }
        MenuItem {
            text: "Copy"
            onTriggered: chat.chatState.copyRow(lineMenu.row)
        }
    }
}
