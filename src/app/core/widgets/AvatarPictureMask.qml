import QtQuick
import QtQuick.Shapes

// Everything of the square outside the inscribed circle, painted in
// `backdrop`: laid over a square picture it leaves a round one.
Shape {
    id: mask

    property color backdrop: "transparent"

    layer.enabled: true
    layer.samples: 4

    ShapePath {
        fillColor: mask.backdrop
        strokeColor: "transparent"
        fillRule: ShapePath.OddEvenFill
        startX: 0
        startY: 0

        PathLine { x: mask.width; y: 0 }
        PathLine { x: mask.width; y: mask.height }
        PathLine { x: 0; y: mask.height }
        PathLine { x: 0; y: 0 }
        PathMove { x: 0; y: mask.height / 2 }
        PathArc { x: mask.width; y: mask.height / 2; radiusX: mask.width / 2; radiusY: mask.height / 2 }
        PathArc { x: 0; y: mask.height / 2; radiusX: mask.width / 2; radiusY: mask.height / 2 }
    }
}
