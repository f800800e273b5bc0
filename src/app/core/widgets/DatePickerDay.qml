import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// One day of DatePickerDialog's month grid. `modelData` carries "iso",
// "day", "inMonth", "enabled", "selected", "focused" and "today".
AbstractButton {
    id: cell

    required property var modelData

    signal picked(string isoDate)

    width: 40
    height: 40
    focusPolicy: Qt.NoFocus
    enabled: modelData.enabled
    visible: modelData.inMonth

    Accessible.role: Accessible.Button
    Accessible.name: IndonesianDates.longDate(modelData.iso)
    Accessible.onPressAction: cell.picked(cell.modelData.iso)
    onClicked: picked(modelData.iso)

    background: Rectangle {
        radius: width / 2
        color: cell.modelData.selected ? AppTheme.colors.primary : "transparent"
        border.width: cell.modelData.today && !cell.modelData.selected ? 1 : 0
        border.color: AppTheme.colors.primary

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: cell.modelData.selected ? AppTheme.colors.onPrimary : AppTheme.colors.onSurface
            opacity: cell.down ? 0.12 : cell.hovered ? 0.08 : 0
        }

        FocusRing {
            shown: cell.modelData.focused
            shapeRadius: parent.radius
        }
    }

    contentItem: Label {
        text: cell.modelData.day
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: AppTheme.bodyFont(14, cell.modelData.selected ? Font.Bold : Font.Normal)
        color: cell.modelData.selected ? AppTheme.colors.onPrimary
                                       : cell.modelData.today ? AppTheme.colors.primary : AppTheme.colors.onSurface
        opacity: cell.enabled ? 1 : 0.38
    }
}
