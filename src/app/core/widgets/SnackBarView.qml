import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// Shows the snack-bar host's current message at the bottom of the window:
// full width, or floating above the edge with rounded corners.
Item {
    id: view

    anchors.fill: parent

    Component.onCompleted: SnackBarHost.attachView(view)

    // A bar across the whole width covers the foot of the navigation beside the pages.
    Binding {
        target: SnackBarHost
        property: "coveredHeight"
        value: bar.visible && !bar.floatingBar ? bar.height : 0
    }

    Rectangle {
        id: bar

        readonly property bool floatingBar: SnackBarHost.floating

        visible: SnackBarHost.showing
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: floatingBar ? 16 : 0
        width: floatingBar ? Math.min(parent.width - 32, 560) : parent.width
        height: Math.max(48, message.implicitHeight + 28)
        radius: floatingBar ? 8 : 0
        color: SnackBarHost.backgroundColor.valid ? SnackBarHost.backgroundColor
                                                  : (Material.theme === Material.Dark ? "#E3E2E6" : "#2F3033")

        Accessible.role: Accessible.AlertMessage
        Accessible.name: message.text

        Label {
            id: message

            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            text: SnackBarHost.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.bold: SnackBarHost.bold
            color: SnackBarHost.textColor.valid ? SnackBarHost.textColor
                                                : (Material.theme === Material.Dark ? "#2F3033" : "#F1F0F4")
        }
    }
}
