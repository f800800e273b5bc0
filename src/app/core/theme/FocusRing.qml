import QtQuick
import Orvelia

// The keyboard focus mark of a control with a background of its own: a
// 2-pixel ring in the primary colour just outside the control's shape,
// shown while the control has focus from the keyboard. Put it in the
// control's background (or the item that draws its shape) with the shape's
// corner radius.
//
//     background: Rectangle {
//         radius: 12
//         FocusRing { shown: control.visualFocus; shapeRadius: 12 }
//     }
Rectangle {
    property bool shown: false
    property real shapeRadius: 0
    // The primary colour unless the control stands on a colour of its own.
    property color ringColor: AppTheme.colors.primary
    // How far outside the shape the ring stands.
    property real gap: 2

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -gap - border.width
    radius: shapeRadius > 0 ? shapeRadius + gap + border.width : 0
    color: "transparent"
    border.width: 2
    border.color: ringColor
    visible: shown
    Accessible.ignored: true
}
