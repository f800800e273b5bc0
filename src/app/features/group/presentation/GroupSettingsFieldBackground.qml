import QtQuick
import Orvelia

// The box of a group settings field: filled with the surface colour and
// outlined in the text colour while it can be edited (the primary colour,
// thicker, while it has the focus), the dimmer low surface and a faint
// outline while it cannot.
Rectangle {
    // The text field or area this box belongs to.
    required property Item field

    implicitWidth: 200
    implicitHeight: 48
    radius: 8
    color: field.enabled ? AppTheme.colors.surface : AppTheme.colors.surfaceContainerLow
    border.width: field.activeFocus ? 2 : 1
    border.color: !field.enabled ? AppTheme.colors.outlineVariant
                                 : field.activeFocus ? AppTheme.colors.primary : AppTheme.bodyTextColor
}
