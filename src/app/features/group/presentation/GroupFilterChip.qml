import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A choice chip of the filter sheet: filled with a bold label while selected.
AbstractButton {
    id: chip

    property bool selected: false

    implicitWidth: implicitContentWidth + 32
    implicitHeight: 32
    // Checked as shown, for assistive technology too; a click never toggles
    // it: the sheet decides what is selected.
    checkable: false
    checked: selected

    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 8
        color: chip.selected ? AppTheme.colors.secondaryContainer : "transparent"
        border.width: chip.selected ? 0 : 1
        border.color: AppTheme.colors.outline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: chip.down ? 0.12 : chip.hovered ? 0.08 : 0
        }

        FocusRing {
            shown: chip.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: Label {
        text: chip.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: AppTheme.bodyFont(13, chip.selected ? Font.Bold : Font.Normal)
        color: chip.selected ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurfaceVariant
    }
}
