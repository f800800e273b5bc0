import QtQuick
import QtQuick.Controls
import Orvelia

// One category of the picker's bar, underlined while it is shown.
AbstractButton {
    id: button

    required property var modelData
    required property int index
    readonly property bool selected: ListView.isCurrentItem

    objectName: "emojiCategory"
    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.NoFocus
    Accessible.name: modelData.label
    Accessible.onPressAction: clicked()
    onClicked: ListView.view.currentIndex = button.index

    contentItem: AppIcon {
        name: button.modelData.icon
        size: 22
        color: button.selected ? AppTheme.colors.primary : AppTheme.colors.onSurfaceVariant
    }

    background: Item {
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 8
            height: 2
            visible: button.selected
            color: AppTheme.colors.primary
        }
    }

    AppToolTip {
        visible: button.hovered
        text: button.modelData.label
    }
}
