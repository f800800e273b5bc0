import QtQuick
import Orvelia

// The box of a group settings field: filled with the surface colour and
// outlined in the text colour while it can be edited (the primary colour,
// thicker, while it has the focus), the dimmer low surface and a faint
// outline while it cannot.
Rectangle {
    // The text field or area this box belongs to.
    property Item field

    readonly property bool editable: field === null || field.enabled
    readonly property bool focused: field !== null && field.activeFocus

    implicitWidth: 200
    implicitHeight: 48
    radius: 8
    color: editable ? AppTheme.colors.surface : AppTheme.colors.surfaceContainerLow
    border.width: focused ? 2 : 1
    border.color: !editable ? AppTheme.colors.outlineVariant
                            : focused ? AppTheme.colors.primary : AppTheme.bodyTextColor
}
