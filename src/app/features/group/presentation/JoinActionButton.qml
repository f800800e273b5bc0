import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The app-bar action "Gabung" of the dashboard and the group list: a flat
// button with a QR-scanner icon that leads to the join screen.
Button {
    id: control

    objectName: "joinActionButton"
    flat: true
    text: "Gabung"
    Accessible.name: "Gabung"
    Accessible.onPressAction: clicked()

    contentItem: Row {
        spacing: 6

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "qr_code_scanner"
            size: 20
            color: AppTheme.colors.primary
        }

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14, Font.Bold)
            color: AppTheme.colors.primary
        }
    }

    FocusRing {
        anchors.topMargin: control.topInset - gap - border.width
        anchors.bottomMargin: control.bottomInset - gap - border.width
        shown: control.visualFocus
        shapeRadius: 4
        gap: 0
    }
}
