import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// An icon-only button, 48 by 48: a Material icon, its Indonesian name (read
// by screen readers and shown as tooltip on hover) and a focus ring while
// the keyboard is on it.
//
//     IconButton { iconName: "arrow_back"; label: "Kembali"; onClicked: … }
ToolButton {
    id: control

    property string iconName
    property bool iconOutlined: false
    property color iconColor: AppTheme.colors.onSurfaceVariant
    // The button's name; without it a screen reader has nothing to say.
    property string label
    property bool showsToolTip: true
    // The focus ring's colour; the primary colour unless the button stands
    // on a colour of its own.
    property color focusColor: AppTheme.colors.primary

    implicitWidth: 48
    implicitHeight: 48
    display: AbstractButton.IconOnly

    Accessible.name: label
    Accessible.onPressAction: clicked()

    contentItem: AppIcon {
        name: control.iconName
        outlined: control.iconOutlined
        color: control.iconColor
    }

    AppToolTip {
        visible: control.showsToolTip && control.hovered && control.label.length > 0
        text: control.label
    }

    FocusRing {
        shown: control.visualFocus
        ringColor: control.focusColor
        shapeRadius: Math.min(control.width, control.height) / 2
        gap: -4
    }
}
