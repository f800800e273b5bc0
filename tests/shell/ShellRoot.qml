import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The app root's navigator and snack-bar host, themed like the app, without
// its first page: the tests put the pages they need on it.
ApplicationWindow {
    id: window

    visible: false
    width: 1000
    height: 700

    Material.theme: AppTheme.isDark ? Material.Dark : Material.Light
    Material.primary: AppTheme.brand.navy
    Material.accent: AppTheme.colors.primary
    Material.background: AppTheme.colors.surface
    Material.foreground: AppTheme.bodyTextColor
    font.family: AppTheme.bodyFontFamily
    font.capitalization: Font.MixedCase

    AppShortcuts {
        anchors.fill: parent
        focus: true

        StackView {
            id: navigator

            objectName: "appNavigator"
            anchors.fill: parent
            focus: true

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
    }

    SnackBarView {
        objectName: "snackBarView"
        z: 10
    }
}
