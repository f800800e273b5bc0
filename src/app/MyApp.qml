import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The root of the interface. The host shows it at once: until the first
// page has drawn, the window shows its own colour, the splash's background.
ApplicationWindow {
    id: window

    visible: false
    color: AppTheme.colors.surface

    // The theme in force drives the Material style's own colours; AppTheme
    // animates a change of theme over 200 ms.
    Material.theme: AppTheme.isDark ? Material.Dark : Material.Light
    Material.primary: AppTheme.brand.navy
    Material.accent: AppTheme.colors.primary
    Material.background: AppTheme.colors.surface
    Material.foreground: AppTheme.bodyTextColor
    font.family: AppTheme.bodyFontFamily
    // Material 3 labels are in sentence case.
    font.capitalization: Font.MixedCase

    // Every page of the navigator is below the app's keyboard shortcuts.
    AppShortcuts {
        anchors.fill: parent
        focus: true

        StackView {
            id: navigator

            objectName: "appNavigator"
            anchors.fill: parent
            focus: true
            initialItem: "features/auth/presentation/screens/SplashScreen.qml"

            Component.onCompleted: AppNavigator.attach(navigator)
        }
    }

    Connections {
        target: AppNavigator

        function onPushRequested(page, properties) {
            navigator.push(page, properties)
        }

        function onReplaceRequested(page, properties, immediate) {
            navigator.replace(page, properties, immediate ? StackView.Immediate : StackView.ReplaceTransition)
        }

        function onReplaceAllRequested(page, properties) {
            navigator.clear(StackView.Immediate)
            navigator.push(page, properties, StackView.Immediate)
        }

        function onPopRequested() {
            navigator.pop()
        }

        function onPopToFirstRequested() {
            navigator.pop(null)
        }
    }

    SnackBarView {
        objectName: "snackBarView"
        z: 10
    }

    // The share dialog is built the first time something is shared, not
    // before the first page: most sessions never share.
    Loader {
        id: shareDialog

        objectName: "shareDialogLoader"
        active: false
        source: "core/widgets/ShareDialog.qml"
    }

    Connections {
        target: ShareService

        function onTextChanged() {
            if (ShareService.showing)
                shareDialog.active = true
        }
    }
}
