import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The long-press menu of a chat line, across the bottom of the window over
// a dimmed screen: the quick reactions and "+" for the emoji picker, then
// "Reply" and "Copy". Each choice closes the menu first. "Copy" puts the
// line's text (`content`) on the clipboard.
//
//     ChatLineMenu { id: menu; onReacted: (emoji) => ... }
//     menu.content = line.content; menu.open()
Popup {
    id: menu

    property var quickReactions: ChatViewRules.quickReactions
    // The text of the line the menu is for.
    property string content

    signal reacted(string emoji)
    signal emojiPickerRequested()
    signal replyRequested()
    signal copied()

    function react(emoji) {
        menu.close()
        menu.reacted(emoji)
    }

    objectName: "chatLineMenu"
    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    topPadding: 12
    bottomPadding: 8
    width: parent ? parent.width : 360
    x: 0
    y: parent ? parent.height - height : 0

    enter: Transition {
        NumberAnimation { property: "y"; from: menu.parent ? menu.parent.height : 0; duration: AppTheme.animationDuration; easing.type: Easing.OutCubic }
    }

    Overlay.modal: Rectangle {
        color: Qt.rgba(AppTheme.colors.scrim.r, AppTheme.colors.scrim.g, AppTheme.colors.scrim.b, 0.54)
    }

    background: Rectangle {
        color: AppTheme.colors.surfaceContainerLow
        radius: 20

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: panel

    // The menu's body; a property of its own, so that the ids inside it
    // resolve at once.
    readonly property Item panel: ColumnLayout {
        spacing: 4

        RowLayout {
            objectName: "quickReactionRow"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8

            ListView {
                id: reactionList

                objectName: "quickReactions"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                orientation: ListView.Horizontal
                interactive: false
                keyNavigationEnabled: false
                currentIndex: -1
                model: menu.quickReactions
                onCurrentIndexChanged: {
                    if (currentIndex < 0)
                        return
                    const emoji = menu.quickReactions[currentIndex]
                    currentIndex = -1
                    menu.react(emoji)
                }

                delegate: QuickReactionButton {
                    width: ListView.view.width / Math.max(1, ListView.view.count)
                }
            }

            AbstractButton {
                id: more

                objectName: "moreReactions"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 48
                implicitHeight: 48
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Reaksi lainnya"
                Accessible.onPressAction: clicked()
                onClicked: {
                    menu.close()
                    menu.emojiPickerRequested()
                }

                background: Item {
                    Rectangle {
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        radius: 16
                        color: AppTheme.colors.surfaceContainerHighest

                        FocusRing {
                            shown: more.visualFocus
                            shapeRadius: 16
                        }
                    }
                }
                contentItem: AppIcon {
                    name: "add"
                    size: 20
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: AppTheme.colors.outlineVariant
        }

        IconMenuItem {
            objectName: "chatMenuReply"
            Layout.fillWidth: true
            text: "Reply"
            iconName: "reply"
            onClicked: {
                menu.close()
                menu.replyRequested()
            }
        }
        IconMenuItem {
            objectName: "chatMenuCopy"
            Layout.fillWidth: true
            text: "Copy"
            iconName: "content_copy"
            onClicked: {
                menu.close()
                ChatViewRules.copyText(menu.content)
                menu.copied()
            }
        }
    }
}
