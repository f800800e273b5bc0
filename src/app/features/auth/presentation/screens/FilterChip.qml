import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// A filter chip of the user list: filled with its colour when selected,
// outlined on the highest surface container when not, with an optional
// icon before the label.
AbstractButton {
    id: chip

    // {"key", "label", "color", "textColor", "selected", "icon"?}
    property var chipData: ({})
    readonly property bool selected: chipData.selected === true
    readonly property color chipColor: chipData.color ?? AppTheme.brand.navy
    readonly property color labelColor: selected ? chipData.textColor : AppTheme.colors.onSurface
    // The unselected icon colours: Android green, the iOS icon in the primary colour.
    readonly property color idleIconColor: chipData.key === "android" ? "#3DDC84" : AppTheme.colors.primary

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 34
    leftPadding: 12
    rightPadding: 12
    focusPolicy: Qt.StrongFocus
    Accessible.name: chipData.label ?? ""
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 20
        color: chip.selected ? chip.chipColor : AppTheme.colors.surfaceContainerHighest
        border.width: 1
        border.color: chip.selected ? chip.chipColor : AppTheme.colors.outlineVariant

        Behavior on color {
            ColorAnimation { duration: 150 }
        }

        FocusRing {
            shown: chip.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: RowLayout {
        spacing: 6

        AppIcon {
            visible: (chip.chipData.icon ?? "").length > 0
            name: chip.chipData.icon ?? ""
            size: 15
            color: chip.selected ? chip.labelColor : chip.idleIconColor
        }
        Label {
            text: chip.chipData.label ?? ""
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12.5, Font.Bold)
            color: chip.labelColor
        }
    }
}
