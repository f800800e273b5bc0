import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One activity line of the chat page: a chat message with its author, or a
// system line (an attendance, a member who joined) centred.
Item {
    id: line

    required property var modelData

    implicitHeight: modelData.isChat ? chatRow.implicitHeight : systemText.implicitHeight + 8

    Label {
        id: systemText

        anchors.centerIn: parent
        width: parent.width - 48
        visible: !line.modelData.isChat
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: line.modelData.content
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(12)
        color: AppTheme.colors.onSurfaceVariant
    }

    RowLayout {
        id: chatRow

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        visible: line.modelData.isChat
        spacing: 8
        layoutDirection: line.modelData.mine ? Qt.RightToLeft : Qt.LeftToRight

        GroupAvatar {
            Layout.alignment: Qt.AlignTop
            picture: line.modelData.picture
            initial: line.modelData.initial
            radius: 16
        }

        Rectangle {
            Layout.maximumWidth: line.width * 0.75
            implicitWidth: Math.max(nameText.implicitWidth, bodyText.implicitWidth) + 20
            implicitHeight: bubble.implicitHeight + 16
            radius: 12
            color: line.modelData.mine ? AppTheme.colors.primaryContainer : AppTheme.colors.surfaceContainerHigh

            Column {
                id: bubble

                x: 10
                y: 8
                width: parent.width - 20
                spacing: 2

                Label {
                    id: nameText

                    width: Math.min(implicitWidth, parent.width)
                    visible: !line.modelData.mine
                    text: line.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(12, Font.Bold)
                    color: AppTheme.colors.primary
                }
                Label {
                    id: bodyText

                    width: Math.min(implicitWidth, parent.width)
                    text: line.modelData.content
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(14)
                    color: line.modelData.mine ? AppTheme.colors.onPrimaryContainer : AppTheme.colors.onSurface
                }
            }
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
