import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The send buttons of the verification page, in WhatsApp's colours: 52
// high, corners of 12, a send icon before the bold label.
Button {
    id: control

    implicitHeight: 52
    topInset: 0
    bottomInset: 0
    Material.elevation: 0
    font: AppTheme.bodyFont(16, Font.Bold)

    Accessible.name: text
    Accessible.onPressAction: clicked()

    contentItem: Row {
        spacing: 8

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "send"
            size: 20
            color: "#0B3D2E"
        }

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: "#0B3D2E"
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 52
        radius: 12
        color: "#25D366"

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#0B3D2E"
            opacity: control.down ? 0.12 : control.hovered || control.visualFocus ? 0.08 : 0
        }

        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
