import QtQuick
import QtQuick.Controls
import Orvelia

// One emoji of the long-press menu's quick reactions.
AbstractButton {
    id: button

    required property string modelData
    required property int index

    objectName: "quickReaction"
    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    Accessible.name: "Reaksi " + modelData
    Accessible.onPressAction: clicked()
    // The menu's list reports the choice.
    onClicked: ListView.view.currentIndex = button.index

    background: Rectangle {
        radius: width / 2
        color: button.down || button.hovered ? AppTheme.colors.surfaceContainerHighest : "transparent"

        FocusRing {
            shown: button.visualFocus
            shapeRadius: parent.radius
        }
    }
    contentItem: Text {
        text: button.modelData
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: "Noto Color Emoji"
        font.pixelSize: 28
    }
}
