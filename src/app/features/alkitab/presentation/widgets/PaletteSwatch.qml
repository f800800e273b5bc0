import QtQuick
import QtQuick.Controls
import Orvelia

// One highlight colour: a 28-pixel circle ringed with the outline colour.
AbstractButton {
    id: swatch

    required property color modelData
    required property int index

    signal chosen(int index)

    objectName: "paletteColor:" + index
    implicitWidth: 28
    implicitHeight: 36
    focusPolicy: Qt.StrongFocus
    Accessible.name: "Stabilo warna " + (index + 1)
    Accessible.role: Accessible.Button
    Accessible.onPressAction: clicked()
    onClicked: chosen(index)

    background: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 28
            height: 28
            radius: 14
            color: swatch.modelData
            border.width: swatch.visualFocus ? 2.5 : 1
            border.color: swatch.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outline
        }
    }
    contentItem: Item {}
}
