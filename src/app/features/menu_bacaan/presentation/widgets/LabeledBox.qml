import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A rounded outline with a small label sitting on its top border, the label
// drawn on the surface colour so that it interrupts the line. The content
// is laid out inside, full width.
//
//     LabeledBox { label: "Ikon"; Label { … } }
Item {
    id: box

    required property string label
    default property alias content: inner.data
    property real contentPadding: 12

    implicitHeight: frame.y + inner.implicitHeight + 2 * contentPadding
    implicitWidth: inner.implicitWidth + 2 * contentPadding

    Rectangle {
        id: frame

        x: 0
        y: caption.height / 2
        width: box.width
        height: box.height - y
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: AppTheme.colors.outline
    }

    Label {
        id: caption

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

    Item {
        id: inner

        x: box.contentPadding
        y: frame.y + box.contentPadding
        width: box.width - 2 * box.contentPadding
        height: box.height - y - box.contentPadding
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
