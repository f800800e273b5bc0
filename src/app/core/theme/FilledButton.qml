import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The filled button of Material 3: the scheme's primary colour with its
// on-primary label, fully rounded and flat. The Material style's own
// highlighted button keeps a white label, which the dark scheme's light
// primary cannot carry.
Button {
    id: control

    // The fill and its label colour; a destructive action gives the
    // scheme's error and on-error colours.
    property color containerColor: AppTheme.colors.primary
    property color labelColor: AppTheme.colors.onPrimary
    // Fully rounded unless a screen asks for squarer corners.
    property real cornerRadius: height / 2

    Material.elevation: 0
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
        radius: control.cornerRadius
        color: control.enabled ? control.containerColor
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
