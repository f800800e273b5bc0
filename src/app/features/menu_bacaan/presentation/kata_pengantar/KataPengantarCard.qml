import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One introduction text: the schedule on the top border, the emoji and the
// title, and a four-line plain preview of the content in a box of fixed
// height. The whole card opens the editor.
ItemDelegate {
    id: card

    required property var modelData
    required property int index

    // The card was chosen.
    signal opened(int index)

    readonly property bool untitled: modelData.title === ""

    objectName: "kataPengantarCard:" + index
    padding: 0
    topInset: 0
    bottomInset: 0
    // Room above the box for the label on its border.
    implicitHeight: box.height + 8
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: modelData.accessibleName
    Accessible.onPressAction: clicked()
    onClicked: opened(index)

    background: null
    contentItem: Item {}

    Rectangle {
        id: box

        y: 8
        width: parent.width
        height: body.implicitHeight + 32
        radius: 12
        color: AppTheme.colors.surface
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outlineVariant

        // Hover and press tint.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: card.down ? 0.1 : card.hovered ? 0.05 : 0
        }

        ColumnLayout {
            id: body

            x: 16
            y: 18
            width: parent.width - 32
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                Label {
                    objectName: "kataPengantarEmoji"
                    Layout.alignment: Qt.AlignTop
                    text: card.modelData.emoji
                    textFormat: Text.PlainText
                    font: AppTheme.emojiFont(22)
                }
                Label {
                    objectName: "kataPengantarTitle"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: card.untitled ? "Tanpa judul" : card.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(16, card.untitled ? Font.Normal : Font.Bold)
                    color: card.untitled ? AppTheme.colors.onSurfaceVariant : AppTheme.colors.primary
                }
            }

            Label {
                objectName: "kataPengantarPreview"
                Layout.fillWidth: true
                Layout.preferredHeight: 68
                text: card.modelData.preview
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                lineHeight: 1.4
                verticalAlignment: Text.AlignTop
                clip: true
                font: AppTheme.bodyFont(12)
                color: AppTheme.colors.onSurfaceVariant
            }
        }
    }

    // The schedule, on the surface colour so that it interrupts the border.
    Label {
        objectName: "kataPengantarSchedule"
        x: 12
        y: 0
        leftPadding: 6
        rightPadding: 6
        text: card.modelData.label
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(12, Font.Bold)
        color: AppTheme.colors.primary

        background: Rectangle {
            color: AppTheme.colors.surface
        }
    }
}
