import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// One entry of the drawer: an icon and a label on a rounded tile, tinted
// with the primary colour while it is the current page.
ItemDelegate {
    id: tile

    property string iconName
    property bool iconOutlined: true
    property string label
    property bool selected: false
    // Sign-out: the error colour and bold.
    property bool destructive: false

    // The entry was chosen (click, Enter or the accessibility action).
    signal activated()

    width: parent ? parent.width : 280
    implicitHeight: 52
    leftInset: 12
    rightInset: 12
    topInset: 4
    bottomInset: 4
    leftPadding: 28
    rightPadding: 28
    hoverEnabled: true
    // Reached with Tab like any button (delegates are not, by default).
    focusPolicy: Qt.StrongFocus

    Accessible.name: label
    // The destinations say which one is the current page.
    Accessible.selected: selected
    Accessible.onPressAction: activated()

    onClicked: activated()

    readonly property color foreground: destructive ? AppTheme.colors.error
                                        : selected ? AppTheme.colors.primary : AppTheme.colors.onSurface

    background: Rectangle {
        radius: 8
        // A faint primary tint; on the dark surface 6 % would not show.
        color: tile.selected ? Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g,
                                       AppTheme.colors.primary.b, AppTheme.isDark ? 0.16 : 0.06)
                             : "transparent"

        // 200 ms, as the theme's own changes (none in tests).
        Behavior on color {
            ColorAnimation {
                duration: AppTheme.animationDuration
            }
        }

        // State layer: hover, focus and press tints.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: tile.foreground
            opacity: tile.pressed ? 0.12 : tile.hovered || tile.visualFocus ? 0.08 : 0
        }

        FocusRing {
            shown: tile.visualFocus
            shapeRadius: parent.radius
            gap: 0
        }
    }

    contentItem: Row {
        spacing: 16

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: tile.iconName
            outlined: tile.iconOutlined
            color: tile.destructive ? AppTheme.colors.error
                                    : tile.selected ? AppTheme.colors.primary : AppTheme.colors.onSurfaceVariant
        }

        Label {
            objectName: "tileLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: tile.availableWidth - 40
            text: tile.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.bodyFont(15, tile.selected || tile.destructive ? Font.Bold : Font.Normal)
            color: tile.foreground
        }
    }
}
