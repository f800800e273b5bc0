import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The chat page of a group: its activity lines, newest at the bottom, over
// the bottom area: a read-only notice after leaving or once the group is
// archived, the composer for its people, else why the user cannot write.
Item {
    id: chat

    property GroupDetailScreenState screen: null
    readonly property string area: screen ? screen.bottomArea : "notMember"

    objectName: "groupChatPage"

    Connections {
        target: chat.screen

        function onScrollToNewest() {
            lines.positionViewAtBeginning()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: lines

            objectName: "chatLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalLayoutDirection: ListView.BottomToTop
            topMargin: 8
            bottomMargin: 8
            spacing: 6
            clip: true
            model: chat.screen ? chat.screen.historyLines : []
            ScrollBar.vertical: ScrollBar {}

            delegate: GroupChatLine {
                width: ListView.view.width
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

        // The composer; writing opens with the chat's sending.
        RowLayout {
            objectName: "chatComposer"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: chat.area === "composer"
            spacing: 8

            TextField {
                objectName: "chatComposerField"
                Layout.fillWidth: true
                enabled: false
                placeholderText: "Ketik pesan..."
                Accessible.name: "Pesan"
            }
            RoundButton {
                objectName: "chatSendButton"
                enabled: false
                Material.background: AppTheme.brand.navy
                Accessible.name: "Kirim"
                Accessible.onPressAction: clicked()

                contentItem: AppIcon {
                    name: "send"
                    size: 20
                    color: AppTheme.brand.onNavy
                }
            }
        }
    }
}
