import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The main action of the sign-in pages: full width, 56 high, corners of 12,
// in the brand's navy with on-navy text. While `busy` a 24-pixel spinner
// stands in place of the text, on navy so that it stays visible.
Button {
    id: control

    property bool busy: false

    implicitHeight: 56
    topInset: 0
    bottomInset: 0
    Material.elevation: 0
    font.family: AppTheme.bodyFontFamily
    font.pixelSize: 18
    font.bold: true

    Accessible.name: text
    Accessible.onPressAction: clicked()

    contentItem: Label {
        text: control.busy ? "" : control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.enabled ? AppTheme.brand.onNavy : AppTheme.colors.onSurface
        opacity: control.enabled || control.busy ? 1 : 0.38
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight

        BusyIndicator {
            objectName: "busyIndicator"
            anchors.centerIn: parent
            width: 24
            height: 24
            padding: 0
            visible: control.busy
            running: control.busy
            Material.accent: AppTheme.brand.onNavy
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 56
        radius: 12
        color: control.enabled || control.busy
               ? AppTheme.brand.navy
               : Qt.rgba(AppTheme.colors.onSurface.r, AppTheme.colors.onSurface.g, AppTheme.colors.onSurface.b, 0.12)

        // Hover, focus and press tints of the label colour.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.brand.onNavy
            opacity: !control.enabled ? 0 : control.down ? 0.12 : control.hovered || control.visualFocus ? 0.08 : 0
        }

        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
