import QtQuick
import QtQuick.Controls
import Orvelia

// A raised round button of the chat's floating controls: a circle on the
// surface colour with a thin outline and an icon, its Indonesian name read
// by screen readers and shown as tooltip on hover.
RoundButton {
    id: control

    property real diameter: 48
    property color fill: AppTheme.colors.surface
    property bool outlined: true
    property string iconName
    property color iconColor: AppTheme.colors.primary
    property real iconSize: 24
    property string label

    implicitWidth: diameter
    implicitHeight: diameter
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    padding: 0
    focusPolicy: Qt.StrongFocus

    Accessible.name: label
    Accessible.onPressAction: clicked()

    contentItem: AppIcon {
        name: control.iconName
        size: control.iconSize
        color: control.iconColor
    }

    // The circle over a soft shadow, a little lighter while pressed.
    background: Item {
        Rectangle {
            x: 0
            y: 2
            width: parent.width
            height: parent.height
            radius: width / 2
            color: Qt.rgba(0, 0, 0, AppTheme.isDark ? 0.45 : 0.18)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: control.down ? Qt.lighter(control.fill, 1.1) : control.fill
            border.width: control.outlined ? 1 : 0
            border.color: AppTheme.colors.outlineVariant
        }
    }

    AppToolTip {
        visible: control.hovered && control.label.length > 0
        text: control.label
    }

    FocusRing {
        shown: control.visualFocus
        shapeRadius: control.width / 2
    }
}
