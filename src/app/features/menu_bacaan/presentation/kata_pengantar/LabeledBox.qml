import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A rounded outline with a small label on its top border around one child,
// which fills the box's width less the inner padding.
Item {
    id: box

    property string label
    default property Item child
    property real padding: 12

    implicitHeight: outline.height + 8

    onChildChanged: {
        if (child)
            child.parent = outline
    }

    Rectangle {
        id: outline

        y: 8
        width: box.width
        height: (box.child ? box.child.height : 0) + box.padding * 2
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: AppTheme.colors.outline
    }

    Binding {
        target: box.child
        property: "x"
        value: box.padding
        when: box.child !== null
    }
    Binding {
        target: box.child
        property: "y"
        value: box.padding
        when: box.child !== null
    }
    Binding {
        target: box.child
        property: "width"
        value: box.width - box.padding * 2
        when: box.child !== null
    }

    // The label, on the surface colour so that it interrupts the outline.
    Label {
        x: 12
        leftPadding: 4
        rightPadding: 4
        text: box.label
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(12, Font.Medium)
        color: AppTheme.colors.onSurfaceVariant

        background: Rectangle {
            color: AppTheme.colors.surface
        }
    }
}
