import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The outlined button of Material 3: a label in `labelColor` inside a
// fully rounded outline of the same colour, on no fill. The text is a
// fixed literal.
Button {
    id: control

    property color labelColor: AppTheme.colors.primary

    Material.elevation: 0
    flat: true
    topInset: 0
    bottomInset: 0
    leftPadding: 24
    rightPadding: 24
    font: AppTheme.bodyFont(14, Font.Medium)

    Accessible.name: text
    Accessible.onPressAction: clicked()

    contentItem: Label {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.enabled ? control.labelColor : AppTheme.colors.onSurface
        opacity: control.enabled ? 1 : 0.38
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: control.enabled ? control.labelColor
                                      : Qt.rgba(AppTheme.colors.onSurface.r, AppTheme.colors.onSurface.g,
                                                AppTheme.colors.onSurface.b, 0.12)

        // State layer: hover, focus and press tints of the label colour.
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
