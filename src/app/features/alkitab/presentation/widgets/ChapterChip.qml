import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A chapter of the book panel as a choice chip.
AbstractButton {
    id: chip

    required property string modelData
    required property int index

    signal chosen(int index)

    objectName: "chapterChip:" + modelData
    implicitWidth: Math.max(36, contentItem.implicitWidth + 20)
    implicitHeight: 32
    focusPolicy: Qt.StrongFocus
    Accessible.name: "Pasal " + modelData
    Accessible.role: Accessible.Button
    Accessible.onPressAction: clicked()
    onClicked: chosen(index)

    background: Rectangle {
        radius: 8
        color: chip.checked ? AppTheme.colors.secondaryContainer : "transparent"
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outline
    }
    contentItem: Label {
        text: chip.modelData
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: chip.checked ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurface
    }
}
