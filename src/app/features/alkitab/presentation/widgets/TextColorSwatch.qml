import QtQuick
import QtQuick.Controls
import Orvelia

// A text colour of the settings dialog: a 38-pixel circle, the working
// colour ringed in the primary colour with a check mark.
AbstractButton {
    id: swatch

    required property color modelData
    property bool current: false

    signal chosen(color colour)

    implicitHeight: 46
    focusPolicy: Qt.StrongFocus
    Accessible.name: "Warna teks " + modelData
    Accessible.role: Accessible.Button
    Accessible.onPressAction: clicked()
    onClicked: chosen(modelData)

    background: Item {}
    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 38
            height: 38
            radius: 19
            color: swatch.modelData
            border.width: swatch.current || swatch.visualFocus ? 3 : 1
            border.color: swatch.current || swatch.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outline

            AppIcon {
                anchors.centerIn: parent
                visible: swatch.current
                name: "check"
                size: 20
                color: AppTheme.onFill(swatch.modelData)
            }
        }
    }
}
