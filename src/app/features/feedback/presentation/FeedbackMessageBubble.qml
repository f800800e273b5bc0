import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// One chat message: on the right in the primary-container colour when it is
// the user's own, on the left otherwise; the poster's name, the picture
// (tap to view it full screen), the text and the time.
Item {
    id: bubble

    required property var modelData
    required property int index

    signal imageTapped(string url)

    readonly property bool mine: modelData.isMe

    objectName: "feedbackMessage:" + index
    width: ListView.view ? ListView.view.width : 0
    height: frame.height + 8

    Rectangle {
        id: frame

        // At most 78 per cent of the window's width.
        readonly property real maxWidth: bubble.Window.width * 0.78

        x: bubble.mine ? bubble.width - width - 12 : 12
        y: 4
        // Sized by the texts' natural widths, measured apart from the shown
        // labels: those follow the frame's width, so reading their own
        // widths here would size the frame by itself.
        width: Math.min(maxWidth, Math.max(120, nameMeasure.implicitWidth, contentLabel.visible ? contentMeasure.implicitWidth : 0,
                                           imageButton.visible ? 220 : 0, timeLabel.implicitWidth) + 24)
        height: body.implicitHeight + 20
        radius: 14

        Text {
            id: nameMeasure

            visible: false
            text: nameLabel.text
            textFormat: Text.PlainText
            font: nameLabel.font
        }
        Text {
            id: contentMeasure

            visible: false
            text: contentLabel.text
            textFormat: Text.PlainText
            font: contentLabel.font
        }
        color: bubble.mine ? AppTheme.colors.primaryContainer : AppTheme.colors.surfaceContainerLow

        Column {
            id: body

            x: 12
            y: 10
            width: frame.width - 24
            spacing: 6

            Label {
                id: nameLabel

                objectName: "feedbackMessageName"
                width: body.width
                text: bubble.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.bodyFont(13, Font.Bold)
                color: bubble.mine ? AppTheme.colors.onPrimaryContainer : AppTheme.colors.onSurface
            }

            AbstractButton {
                id: imageButton

                objectName: "feedbackMessageImage"
                visible: bubble.modelData.imageUrl !== ""
                width: 220
                height: 160
                Accessible.role: Accessible.Button
                Accessible.name: "Lihat gambar"
                Accessible.onPressAction: clicked()
                onClicked: bubble.imageTapped(bubble.modelData.imageUrl)

                contentItem: Item {}
                background: null

                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: AppTheme.colors.surfaceContainerHighest
                    clip: true

                    Image {
                        id: picture

                        anchors.fill: parent
                        source: bubble.modelData.imageUrl
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        visible: picture.status === Image.Error
                        name: "broken_image"
                        size: 40
                    }
                }
            }

            Label {
                id: contentLabel

                objectName: "feedbackMessageContent"
                width: body.width
                visible: bubble.modelData.content !== ""
                text: bubble.modelData.content
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(14)
                color: bubble.mine ? AppTheme.colors.onPrimaryContainer : AppTheme.colors.onSurface
            }

            Label {
                id: timeLabel

                text: bubble.modelData.time
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(11)
                color: AppTheme.colors.onSurfaceVariant
            }
        }
    }
}
