import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The root of the interface. The host shows it once its first frame is drawn.
ApplicationWindow {
    id: window

    visible: false

    StackView {
        id: navigator

        objectName: "appNavigator"
        anchors.fill: parent
        initialItem: "StartPage.qml"

        Component.onCompleted: AppNavigator.attach(navigator)
    }

    Connections {
        target: AppNavigator

        function onPushRequested(page, properties) {
            navigator.push(page, properties)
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
