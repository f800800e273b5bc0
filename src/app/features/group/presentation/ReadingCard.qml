import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One reading of the readings page: its emoji, passage (or the
// introduction's title) and the open book when it has a prologue; the day
// and date on the top edge, "Bacaan Baru" while it is unopened. An attended
// reading is drawn on the highest surface tone.
ItemDelegate {
    id: card

    required property var modelData
    required property int index

    readonly property bool attended: modelData.attended
    readonly property color fill: attended ? AppTheme.colors.surfaceContainerHighest : AppTheme.colors.surface

    objectName: "readingCard:" + index
    padding: 0
    topInset: 0
    bottomInset: 0
    implicitHeight: frame.y + frame.height
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: modelData.label + ", " + (modelData.text !== "" ? modelData.text : "bacaan")
                     + (modelData.isNew ? ", Bacaan Baru" : "")
    Accessible.onPressAction: clicked()

    background: null

    contentItem: Item {}

    Rectangle {
        id: frame

        y: 10
        width: parent.width
        height: row.implicitHeight + 32
        radius: 10
        color: card.fill
        border.width: 1.2
        border.color: card.attended ? AppTheme.colors.outline : AppTheme.colors.onSurface

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: card.down ? 0.10 : card.hovered ? 0.05 : 0
        }

        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }

        RowLayout {
            id: row

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12

            Label {
                objectName: "readingCardEmoji"
                text: card.modelData.emoji
                textFormat: Text.PlainText
                font: AppTheme.emojiFont(20)
            }
            Label {
                objectName: "readingCardText"
                Layout.fillWidth: true
                text: card.modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(16, Font.DemiBold)
                color: AppTheme.colors.onSurface
            }
            Image {
                objectName: "readingCardPrologue"
                visible: card.modelData.hasPrologue
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                sourceSize.width: 52
                sourceSize.height: 52
                source: AppAssets.url("images/open-book.svg")
                fillMode: Image.PreserveAspectFit
            }
        }
    }

    // The day (and date) on the card's top edge, near the left.
    Rectangle {
        x: 12
        y: frame.y - height / 2
        width: dayLabel.implicitWidth + 12
        height: dayLabel.implicitHeight + 2
        color: card.attended ? card.fill : AppTheme.colors.surface

        Label {
            id: dayLabel

            objectName: "readingCardLabel"
            anchors.centerIn: parent
            text: card.modelData.label
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12, Font.Bold)
            color: AppTheme.colors.onSurface
        }
    }

    Rectangle {
        objectName: "readingCardNew"
        visible: card.modelData.isNew
        x: card.width - width - 12
        y: frame.y - height / 2
        width: newLabel.implicitWidth + 12
        height: newLabel.implicitHeight + 4
        radius: height / 2
        color: AppTheme.successColor

        Label {
            id: newLabel

            anchors.centerIn: parent
            text: "Bacaan Baru"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(10, Font.Bold)
            color: AppTheme.onFill(AppTheme.successColor)
        }
    }
}
