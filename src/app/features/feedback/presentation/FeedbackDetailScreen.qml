import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One feedback thread, beside the list or as a page of its own: the thread
// (title, sender and date, the closed notice, screenshots, text) and, when
// the service shows it, the chat with its composer in a second tab. Admins
// close and reopen the thread from the app bar.
Page {
    id: page

    // The thread's id, as the list selected it.
    required property var item
    required property MasterDetailScope scope
    readonly property bool embedded: scope !== null && scope.isTwoPane

    objectName: "feedbackDetailScreen"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    FeedbackDetailScreenState {
        id: detail

        feedbackId: Number(page.item)
        embedded: page.embedded
    }

    ImagePickerDialog {
        id: attachPicker

        onPicked: (paths) => detail.attachmentPath = paths[0]
    }

    header: ToolBar {
        Material.background: AppTheme.colors.surface
        Material.elevation: 0
        height: bar.implicitHeight

        ColumnLayout {
            id: bar

            width: parent.width
            spacing: 0

            RowLayout {
                objectName: "appBarRow"
                Layout.fillWidth: true
                Layout.preferredHeight: AppTheme.appBarHeight
                spacing: 4

                IconButton {
                    objectName: "feedbackDetailBack"
                    visible: !page.embedded
                    iconName: "arrow_back"
                    label: "Kembali"
                    onClicked: page.scope.closeDetail()
                }
                Label {
                    Layout.fillWidth: true
                    leftPadding: page.embedded ? 16 : 0
                    text: "Kritik & Saran"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.titleFont(20)
                    color: AppTheme.displayTextColor
                }
                // "Tutup" on an open thread, "Buka" on a closed one.
                TextButton {
                    objectName: "feedbackClose"
                    Layout.rightMargin: 8
                    visible: detail.isAdmin && detail.hasDetail && !detail.closed
                    enabled: !detail.toggling
                    text: "Tutup"
                    leftPadding: 32
                    onClicked: detail.toggleClosed()

                    AppIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        name: "lock"
                        size: 16
                        color: AppTheme.colors.primary
                    }
                }
                TextButton {
                    objectName: "feedbackReopen"
                    Layout.rightMargin: 8
                    visible: detail.isAdmin && detail.hasDetail && detail.closed
                    enabled: !detail.toggling
                    text: "Buka"
                    leftPadding: 32
                    onClicked: detail.toggleClosed()

                    AppIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        name: "lock_open"
                        size: 16
                        color: AppTheme.colors.primary
                    }
                }
            }

            TabBar {
                id: tabs

                objectName: "feedbackTabs"
                Layout.fillWidth: true
                visible: detail.showChat
                currentIndex: swipe.currentIndex

                TabButton {
                    id: threadTabButton

                    objectName: "feedbackTabThread"
                    text: "Kritik & Saran"
                    // Drawn as plain text: the style reads "&" as a shortcut mark.
                    contentItem: Label {
                        text: threadTabButton.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: threadTabButton.font
                        color: threadTabButton.checked ? AppTheme.colors.primary : AppTheme.colors.onSurfaceVariant
                    }
                }
                TabButton {
                    id: chatTabButton

                    objectName: "feedbackTabChat"
                    text: "Chat (" + detail.messageCount + ")"
                    contentItem: Label {
                        text: chatTabButton.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: chatTabButton.font
                        color: chatTabButton.checked ? AppTheme.colors.primary : AppTheme.colors.onSurfaceVariant
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "feedbackDetailBusy"
        anchors.centerIn: parent
        running: !detail.hasDetail && detail.failureText === ""
        visible: running
    }

    Label {
        objectName: "feedbackDetailFailure"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: detail.failureText !== ""
        text: detail.failureText
        textFormat: Text.PlainText
        color: AppTheme.colors.error
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760
        visible: detail.hasDetail

        SwipeView {
            id: swipe

            height: parent.height
            interactive: detail.showChat
            clip: true
            currentIndex: tabs.currentIndex

            // The thread.
            Flickable {
                id: threadTab

                objectName: "feedbackThreadTab"
                contentHeight: thread.implicitHeight + 32
                clip: true
                boundsBehavior: detail.showChat ? Flickable.StopAtBounds : Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}

                onDragEnded: {
                    if (!detail.showChat && contentY < -72)
                        detail.reload()
                }

                ColumnLayout {
                    id: thread

                    x: 16
                    y: 16
                    width: threadTab.width - 32
                    spacing: 12

                    Label {
                        objectName: "feedbackDetailTitle"
                        Layout.fillWidth: true
                        text: detail.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppTheme.titleFont(22)
                        color: AppTheme.colors.onSurface
                    }
                    Label {
                        objectName: "feedbackDetailInfo"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: detail.infoLine
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppTheme.bodyFont(13)
                        color: AppTheme.colors.onSurfaceVariant
                    }
                    Rectangle {
                        objectName: "feedbackClosedNotice"
                        Layout.fillWidth: true
                        visible: detail.closed
                        implicitHeight: 44
                        radius: 10
                        color: AppTheme.colors.surfaceContainerHigh

                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 12
                            spacing: 8

                            AppIcon {
                                name: "lock"
                                size: 18
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Kritik & saran ini sudah ditutup."
                                textFormat: Text.PlainText
                                font: AppTheme.bodyFont(13)
                                color: AppTheme.colors.onSurfaceVariant
                            }
                        }
                    }

                    Repeater {
                        model: detail.imageUrls
                        onItemAdded: (index, item) => item.opened.connect(detail.openImage)

                        delegate: AbstractButton {
                            id: shot

                            required property string modelData
                            required property int index

                            signal opened(string url)

                            objectName: "feedbackScreenshot:" + index
                            Layout.fillWidth: true
                            implicitHeight: shotImage.status === Image.Ready
                                            ? width * shotImage.implicitHeight / Math.max(1, shotImage.implicitWidth)
                                            : shotImage.status === Image.Error ? 120 : 200
                            Accessible.role: Accessible.Button
                            Accessible.name: "Screenshot " + (index + 1)
                            Accessible.onPressAction: clicked()
                            onClicked: opened(modelData)

                            contentItem: Item {}
                            background: null

                            Rectangle {
                                anchors.fill: parent
                                radius: 12
                                color: AppTheme.colors.surfaceContainerLow
                                clip: true

                                Image {
                                    id: shotImage

                                    anchors.fill: parent
                                    source: shot.modelData
                                    fillMode: Image.PreserveAspectFit
                                    asynchronous: true
                                }
                                BusyIndicator {
                                    anchors.centerIn: parent
                                    running: shotImage.status === Image.Loading
                                    visible: running
                                }
                                AppIcon {
                                    anchors.centerIn: parent
                                    visible: shotImage.status === Image.Error
                                    name: "broken_image"
                                    size: 40
                                }
                                FocusRing {
                                    shown: shot.visualFocus
                                    shapeRadius: parent.radius
                                }
                            }
                        }
                    }

                    TextEdit {
                        objectName: "feedbackDetailDescription"
                        Layout.fillWidth: true
                        readOnly: true
                        selectByMouse: true
                        persistentSelection: true
                        text: detail.description
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font: AppTheme.bodyFont(15)
                        color: AppTheme.colors.onSurface
                        selectionColor: AppTheme.colors.primaryContainer
                        selectedTextColor: AppTheme.colors.onPrimaryContainer
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            // The chat.
            Item {
                objectName: "feedbackChatTab"

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        Label {
                            objectName: "feedbackNoMessages"
                            anchors.centerIn: parent
                            width: parent.width - 48
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            visible: detail.messageCount === 0
                            text: "Belum ada pesan. Tanggapi kritik & saran ini."
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(14)
                            color: AppTheme.colors.onSurfaceVariant
                        }

                        ListView {
                            objectName: "feedbackMessages"
                            anchors.fill: parent
                            visible: detail.messageCount > 0
                            verticalLayoutDirection: ListView.BottomToTop
                            topMargin: 8
                            bottomMargin: 8
                            clip: true
                            model: detail.messages
                            ScrollBar.vertical: ScrollBar {}

                            delegate: FeedbackMessageBubble {
                                onImageTapped: (url) => detail.openImage(url)
                            }
                        }
                    }

                    // The composer, for those who may post.
                    ColumnLayout {
                        objectName: "feedbackComposer"
                        Layout.fillWidth: true
                        Layout.margins: 8
                        visible: detail.canChat
                        spacing: 6

                        Item {
                            objectName: "feedbackAttachment"
                            visible: detail.attachmentPath !== ""
                            implicitWidth: 72
                            implicitHeight: 72

                            Rectangle {
                                y: 8
                                width: 64
                                height: 64
                                radius: 8
                                clip: true
                                color: AppTheme.colors.surfaceContainerHigh

                                Image {
                                    anchors.fill: parent
                                    source: detail.attachmentUrl
                                    fillMode: Image.PreserveAspectCrop
                                    asynchronous: true
                                    sourceSize.width: 128
                                }
                            }
                            RoundButton {
                                objectName: "feedbackAttachmentRemove"
                                x: 64 - width / 2
                                y: 0
                                width: 24
                                height: 24
                                padding: 0
                                Material.background: AppTheme.colors.inverseSurface
                                Accessible.name: "Hapus gambar"
                                Accessible.onPressAction: clicked()
                                onClicked: detail.attachmentPath = ""

                                contentItem: AppIcon {
                                    name: "close"
                                    size: 14
                                    color: AppTheme.colors.inverseOnSurface
                                }
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            IconButton {
                                objectName: "feedbackAttach"
                                enabled: !detail.sending
                                iconName: "image"
                                label: "Lampirkan gambar"
                                onClicked: attachPicker.open()
                            }
                            ScrollView {
                                Layout.fillWidth: true
                                Layout.preferredHeight: Math.min(composerField.implicitHeight,
                                                                 composerField.font.pixelSize * 1.4 * 4 + 24)

                                TextArea {
                                    id: composerField

                                    objectName: "feedbackComposerField"
                                    placeholderText: "Tulis pesan..."
                                    wrapMode: TextArea.Wrap
                                    textFormat: TextEdit.PlainText
                                    text: detail.messageText
                                    Accessible.name: "Pesan"
                                    onTextChanged: detail.messageText = text
                                }
                            }
                            IconButton {
                                objectName: "feedbackSend"
                                enabled: !detail.sending
                                iconName: "send"
                                iconColor: AppTheme.colors.primary
                                label: "Kirim pesan"
                                onClicked: detail.send()
                            }
                        }
                    }

                    Rectangle {
                        objectName: "feedbackChatBar"
                        Layout.fillWidth: true
                        visible: !detail.canChat
                        implicitHeight: barText.implicitHeight + 24
                        color: AppTheme.colors.surfaceContainerHigh

                        Label {
                            id: barText

                            anchors.centerIn: parent
                            width: parent.width - 32
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: detail.chatBarText
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(13)
                            color: AppTheme.colors.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
