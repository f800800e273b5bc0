import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A modal question or notice of the administration pages, centred over the
// window in the theme's dialog colours.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 440, 460)
    modal: true
    Material.background: AppTheme.colors.surfaceContainerHigh
    Material.foreground: AppTheme.colors.onSurface

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    header: Label {
        padding: 24
        bottomPadding: 0
        text: dialog.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.titleFont(22)
        color: AppTheme.colors.onSurface
    }
}
