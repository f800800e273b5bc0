import QtQuick
import Orvelia

// An icon button showing the theme mode in force; each press moves to the
// next mode (system, light, dark, then system again).
IconButton {
    objectName: "themeModeCycleButton"
    iconName: ThemeModeNotifier.cycleIcon
    iconOutlined: true
    label: ThemeModeNotifier.cycleToolTip

    onClicked: ThemeModeNotifier.cycle()
}
