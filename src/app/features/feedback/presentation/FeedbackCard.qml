import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One thread of the feedback list: title with the status chip, two lines of
// the description, and a bottom row with the sender (admins), the picture
// and message counts and the time of the last activity.
ItemDelegate {
    id: card

    required property var modelData
    required property int index

    // The thread was chosen.
    signal picked(var id)

    readonly property bool closed: modelData.closed
    readonly property color statusBase: closed ? AppTheme.colors.onSurfaceVariant : AppTheme.successColor

    objectName: "feedbackCard:" + modelData.id
    padding: 0
    topInset: 0
    bottomInset: 0
    implicitHeight: frame.height + 10

    Accessible.role: Accessible.Button
    Accessible.name: modelData.title + ", " + (closed ? "Ditutup" : "Terbuka")
    Accessible.onPressAction: clicked()
    onClicked: picked(modelData.id)

    background: null
    contentItem: Item {}

    Rectangle {
        id: frame

        width: parent.width
        height: body.implicitHeight + 28
        radius: 12
        color: card.modelData.selected ? AppTheme.colors.primaryContainer : AppTheme.colors.surfaceContainerLow
        border.width: card.modelData.selected ? 1.5 : 1
        border.color: card.modelData.selected ? AppTheme.colors.primary : AppTheme.colors.outlineVariant

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: card.down ? 0.1 : card.hovered ? 0.05 : 0
        }

        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }

        ColumnLayout {
            id: body

            x: 14
            y: 14
            width: parent.width - 28
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Label {
                    objectName: "feedbackCardTitle"
                    Layout.fillWidth: true
                    text: card.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: AppTheme.bodyFont(15, Font.Bold)
                    color: AppTheme.colors.onSurface
                }

                Rectangle {
                    objectName: "feedbackStatusChip"
                    implicitWidth: statusLabel.implicitWidth + 16
                    implicitHeight: 22
                    radius: 11
                    color: Qt.rgba(card.statusBase.r, card.statusBase.g, card.statusBase.b, 0.1)

                    Label {
                        id: statusLabel

                        anchors.centerIn: parent
                        text: card.closed ? "Ditutup" : "Terbuka"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(11, Font.Bold)
                        color: Qt.tint(card.statusBase, Qt.rgba(AppTheme.colors.onSurface.r, AppTheme.colors.onSurface.g,
                                                                AppTheme.colors.onSurface.b, 0.35))
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: card.modelData.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font: AppTheme.bodyFont(13)
                color: AppTheme.colors.onSurfaceVariant
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 4

                AppIcon {
                    visible: card.modelData.sender !== ""
                    name: "person"
                    size: 16
                }
                Label {
                    objectName: "feedbackCardSender"
                    Layout.maximumWidth: body.width * 0.45
                    visible: card.modelData.sender !== ""
                    text: card.modelData.sender
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }
                AppIcon {
                    visible: card.modelData.imagesCount > 0
                    name: "image"
                    size: 16
                }
                Label {
                    visible: card.modelData.imagesCount > 0
                    text: " " + card.modelData.imagesCount + "  "
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }
                AppIcon {
                    visible: card.modelData.messagesCount > 0
                    name: "chat_bubble_outline"
                    size: 16
                }
                Label {
                    visible: card.modelData.messagesCount > 0
                    text: " " + card.modelData.messagesCount
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }
                Item {
                    Layout.fillWidth: true
                }
                Label {
                    text: card.modelData.lastActivity
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(11)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
        }
    }
}
