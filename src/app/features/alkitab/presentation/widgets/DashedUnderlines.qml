import QtQuick
import QtQuick.Shapes

// Dashed lines under the selected verses, 1.5 thick, placed by the view's
// state in text coordinates: this item lies over the text, at its origin.
Item {
    id: overlay

    // [{x, y, width, color}, ...]
    property var lines: []

    Repeater {
        model: overlay.lines

        delegate: Shape {
            id: underline

            required property var modelData

            objectName: "selectionUnderline"
            x: modelData.x
            y: modelData.y - 1
            width: modelData.width
            height: 2

            ShapePath {
                strokeColor: underline.modelData.color
                strokeWidth: 1.5
                strokeStyle: ShapePath.DashLine
                dashPattern: [2, 2]
                fillColor: "transparent"
                startX: 0
                startY: 1

                PathLine {
                    x: underline.width
                    y: 1
                }
            }
        }
    }
}
