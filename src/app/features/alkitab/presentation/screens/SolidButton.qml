import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A full button in a colour of the caller's choice (success, error) with
// its label colour; corners of 12, flat, with hover, press and focus tints.
Button {
    id: control

    property color fillColor: AppTheme.colors.primary
    property color labelColor: AppTheme.colors.onPrimary

    implicitHeight: 48
    topInset: 0
    bottomInset: 0
    font: AppTheme.bodyFont(15, Font.Bold)

    Accessible.name: text
    Accessible.onPressAction: clicked()

    contentItem: Label {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 48
        radius: 12
        color: control.fillColor

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.labelColor
            opacity: control.down ? 0.12 : control.hovered || control.visualFocus ? 0.08 : 0
        }

        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
