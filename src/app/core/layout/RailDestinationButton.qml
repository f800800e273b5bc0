import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// One destination of the navigation rail: its icon in a pill that is
// filled while it is the current page, its label as tooltip. Choosing it
// puts its page in place of the current one; choosing the current page
// does nothing.
AbstractButton {
    id: button

    // An entry of `AppDestinations.entriesFor`.
    required property var modelData

    readonly property bool selected: modelData.selected
    readonly property string label: modelData.label

    objectName: "railDestination:" + modelData.path
    width: parent ? parent.width : 80
    implicitHeight: 56
    hoverEnabled: true

    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: clicked()

    onClicked: AppDestinations.goToDestination(modelData.path, modelData.currentRoute)

    background: Item {}

    contentItem: Item {
        Rectangle {
            objectName: "railIndicator"
            anchors.centerIn: parent
            width: 56
            height: 32
            radius: 16
            color: button.selected ? AppTheme.colors.secondaryContainer : "transparent"

            // State layer: hover, focus and press tints.
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: AppTheme.colors.onSurface
                opacity: button.pressed ? 0.12 : button.hovered || button.visualFocus ? 0.08 : 0
            }

            FocusRing {
                shown: button.visualFocus
                shapeRadius: parent.radius
            }

            AppIcon {
                anchors.centerIn: parent
                name: button.selected ? button.modelData.selectedIcon : button.modelData.icon
                outlined: !button.selected
                color: button.selected ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurfaceVariant
            }
        }
    }

    AppToolTip {
        visible: button.hovered
        text: button.label
    }
}
