import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// One segment of the invite-policy choice: outlined, filled while it is
// the group's policy, dimmed while the choice cannot be changed.
AbstractButton {
    id: choice

    property bool selected: false

    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.6
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checked: selected
    Accessible.onPressAction: clicked()

    contentItem: Label {
        text: choice.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font: AppTheme.bodyFont(14, choice.selected ? Font.DemiBold : Font.Normal)
        color: choice.selected ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurfaceVariant
    }

    background: Rectangle {
        radius: height / 2
        color: choice.selected ? AppTheme.colors.secondaryContainer : "transparent"
        border.color: AppTheme.colors.outline
        border.width: 1

        FocusRing {
            shown: choice.visualFocus
            shapeRadius: parent.radius
        }
    }
}
