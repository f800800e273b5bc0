import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A round 38-pixel chapter step in the brand navy; the margin around the
// circle answers taps as well.
AbstractButton {
    id: control

    property string iconName
    property string label

    implicitWidth: 54
    implicitHeight: 54
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Accessible.role: Accessible.Button
    Accessible.onPressAction: clicked()

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 38
            height: 38
            radius: 19
            color: AppTheme.brand.navy
            border.width: control.visualFocus ? 2 : 0
            border.color: AppTheme.brand.gold

            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 2
                z: -1
                radius: parent.radius
                color: Qt.rgba(0, 0, 0, 0.18)
            }

            AppIcon {
                anchors.centerIn: parent
                name: control.iconName
                size: 18
                color: AppTheme.brand.onNavy
            }
        }
    }
    background: Item {}

    AppToolTip {
        visible: control.hovered
        text: control.label
    }
}
