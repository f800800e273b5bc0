import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One day of the reading menu: the drag handle, the day's emoji (a button
// of its own), the menu text and the open book when it has a prologue, with
// "Hari ke-N" on the top border. The measures come from the card size.
//
// Keyboard: Up/Down move the focus, Ctrl+Up/Ctrl+Down move the card,
// Enter/Space open its menu; the emoji is reached with Tab.
FocusScope {
    id: card

    required property var modelData
    required property int index
    // "paddingH", "paddingV", "textSize", "emojiSize", "handleSize",
    // "prologueSize", "dayLabelSize" and "gap".
    property var measures: ({})
    // How far the card is pulled from its place while it is dragged.
    property real dragOffset: 0
    property bool dragged: false

    // The box's menu at a point of the window.
    signal menuRequested(real sceneX, real sceneY)
    signal iconRequested()
    signal focusStep(int delta)
    signal moveRequested(int delta)
    signal dragStarted(real sceneY)
    signal dragMoved(real sceneY)
    signal dragEnded()

    // The box's top border sits this far down, so the day label fits above it.
    readonly property real labelRoom: 8

    function openMenuBelow() {
        const point = frame.mapToItem(null, 0, frame.height)
        card.menuRequested(point.x, point.y)
    }

    objectName: "menuBacaanCard:" + index
    implicitHeight: labelRoom + frame.height + (measures.gap ?? 16)
    z: dragged ? 10 : 0
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: modelData.accessibleName
    Accessible.description: "Ctrl+Panah atas atau Ctrl+Panah bawah memindahkan bacaan; Enter atau Spasi membuka menu."
    Accessible.focusable: true
    Accessible.onPressAction: card.openMenuBelow()

    Keys.onPressed: event => {
        const ctrl = (event.modifiers & Qt.ControlModifier) !== 0
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            const delta = event.key === Qt.Key_Up ? -1 : 1
            if (ctrl)
                card.moveRequested(delta)
            else
                card.focusStep(delta)
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            card.openMenuBelow()
            event.accepted = true
        }
    }

    transform: Translate {
        y: card.dragOffset
    }

    Rectangle {
        id: frame

        objectName: "menuBacaanCardBox"
        y: card.labelRoom
        width: parent.width
        height: row.implicitHeight + 2 * (card.measures.paddingV ?? 8)
        radius: 10
        color: AppTheme.colors.surface
        border.width: 1
        border.color: AppTheme.colors.onSurface
        opacity: card.dragged ? 0.9 : 1

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: boxArea.pressed ? 0.10 : boxArea.containsMouse || card.dragged ? 0.05 : 0
        }

        FocusRing {
            shown: card.activeFocus && !emojiButton.activeFocus
            shapeRadius: parent.radius
        }

        // A tap anywhere on the box but the emoji and the handle opens the menu where it went down.
        MouseArea {
            id: boxArea

            anchors.fill: parent
            hoverEnabled: true
            onClicked: mouse => {
                const point = boxArea.mapToItem(null, mouse.x, mouse.y)
                card.menuRequested(point.x, point.y)
            }
        }

        RowLayout {
            id: row

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: card.measures.paddingH ?? 12
            anchors.rightMargin: card.measures.paddingH ?? 12
            spacing: 10

            AppIcon {
                id: handle

                objectName: "menuBacaanDragHandle"
                name: "drag_indicator"
                size: card.measures.handleSize ?? 20
                color: AppTheme.colors.onSurfaceVariant

                MouseArea {
                    objectName: "menuBacaanDragArea"
                    anchors.fill: parent
                    anchors.margins: -6
                    cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                    preventStealing: true
                    onPressed: mouse => card.dragStarted(mapToItem(null, mouse.x, mouse.y).y)
                    onPositionChanged: mouse => card.dragMoved(mapToItem(null, mouse.x, mouse.y).y)
                    onReleased: card.dragEnded()
                    onCanceled: card.dragEnded()
                }
            }

            Item {
                id: emojiButton

                objectName: "menuBacaanEmoji"
                Layout.preferredWidth: emojiLabel.implicitWidth + 8
                Layout.preferredHeight: emojiLabel.implicitHeight + 4
                activeFocusOnTab: true

                Accessible.role: Accessible.Button
                Accessible.name: "Ubah ikon " + card.modelData.dayLabel
                Accessible.focusable: true
                Accessible.onPressAction: card.iconRequested()

                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        card.iconRequested()
                        event.accepted = true
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: AppTheme.colors.onSurface
                    opacity: emojiArea.pressed ? 0.12 : emojiArea.containsMouse ? 0.06 : 0
                }

                FocusRing {
                    shown: emojiButton.activeFocus
                    shapeRadius: 6
                }

                Label {
                    id: emojiLabel

                    anchors.centerIn: parent
                    text: card.modelData.emoji
                    textFormat: Text.PlainText
                    font: AppTheme.emojiFont(card.measures.emojiSize ?? 20)
                }

                MouseArea {
                    id: emojiArea

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.iconRequested()
                }
            }

            Label {
                objectName: "menuBacaanCardText"
                Layout.fillWidth: true
                text: card.modelData.menuText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(card.measures.textSize ?? 14, Font.DemiBold)
                color: AppTheme.colors.onSurface
            }

            Image {
                objectName: "menuBacaanCardPrologue"
                visible: card.modelData.hasPrologue
                Layout.preferredWidth: card.measures.prologueSize ?? 22
                Layout.preferredHeight: card.measures.prologueSize ?? 22
                sourceSize.width: 60
                sourceSize.height: 60
                source: AppAssets.url("images/open-book.svg")
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignHCenter
                verticalAlignment: Image.AlignVCenter
            }
        }
    }

    // The day on the box's top border, on the surface so that it breaks the outline.
    Rectangle {
        x: 12
        y: frame.y - card.labelRoom
        width: dayLabel.implicitWidth + 8
        height: Math.max(dayLabel.implicitHeight, 2 * card.labelRoom)
        color: AppTheme.colors.surface

        Label {
            id: dayLabel

            objectName: "menuBacaanDayLabel"
            anchors.centerIn: parent
            text: card.modelData.dayLabel
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(card.measures.dayLabelSize ?? 11, Font.Bold)
            color: AppTheme.colors.onSurface
        }
    }
}
