import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A flat text button in the primary colour ("Lupa Password?", "Ganti
// nomor"): its text is its accessible name, and a focus ring shows while
// the keyboard is on it. The text is a fixed literal.
Button {
    id: control

    flat: true
    Material.foreground: AppTheme.colors.primary

    Accessible.name: text
    Accessible.onPressAction: clicked()

    FocusRing {
        anchors.topMargin: control.topInset - gap - border.width
        anchors.bottomMargin: control.bottomInset - gap - border.width
        shown: control.visualFocus
        shapeRadius: 4
        gap: 0
    }
}
