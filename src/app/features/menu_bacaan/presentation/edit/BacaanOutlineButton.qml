import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A full-width button of the reading-menu editors: a rounded box with an
// outline in the on-surface colour, its label centred in bold. `fill` and
// `labelColor` give it the brand's colours.
Button {
    id: control

    property color fill: "transparent"
    property color labelColor: AppTheme.colors.onSurface

    Material.elevation: 0
    flat: true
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
        opacity: control.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 48
        radius: 12
        color: control.fill
        border.width: 1
        border.color: AppTheme.colors.onSurface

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
