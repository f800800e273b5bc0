import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// An icon button showing the theme mode in force; each press moves to the
// next mode (system, light, dark, then system again).
ToolButton {
    id: button

    // The icon's colour; the theme's icon colour unless told.
    property color iconColor: AppTheme.colors.onSurfaceVariant

    objectName: "themeModeCycleButton"
    display: AbstractButton.IconOnly
    implicitWidth: 48
    implicitHeight: 48

    contentItem: AppIcon {
        name: ThemeModeNotifier.cycleIcon
        outlined: true
        color: button.iconColor
    }

    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: ThemeModeNotifier.cycleToolTip

    Accessible.name: ThemeModeNotifier.cycleToolTip
    Accessible.onPressAction: ThemeModeNotifier.cycle()

    onClicked: ThemeModeNotifier.cycle()
}
