import QtQuick
import QtQuick.Controls
import Orvelia

// A round previous or next button of the PDF viewer, 48 by 48: a ring in
// the primary colour, or filled with the brand colour; muted and inert
// while disabled. Colours change over 200 ms.
AbstractButton {
    id: button

    property string iconName
    property string label
    property bool filled: false

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    readonly property color ringColor: !enabled ? AppTheme.colors.outlineVariant
                                                : filled ? AppTheme.brand.navy : AppTheme.colors.primary
    readonly property color fillColor: !enabled ? "transparent"
                                                : filled ? AppTheme.brand.navy : AppTheme.colors.surfaceContainerLow
    readonly property color glyphColor: !enabled ? AppTheme.colors.outline
                                                 : filled ? AppTheme.brand.onNavy : AppTheme.colors.primary

    background: Rectangle {
        radius: width / 2
        color: button.fillColor
        border.width: 1.5
        border.color: button.ringColor

        Behavior on color {
            ColorAnimation { duration: 200 }
        }
        Behavior on border.color {
            ColorAnimation { duration: 200 }
        }

        FocusRing {
            shown: button.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: AppIcon {
        name: button.iconName
        color: button.glyphColor

        Behavior on color {
            ColorAnimation { duration: 200 }
        }
    }
}
