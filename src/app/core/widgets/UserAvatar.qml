import QtQuick
import QtQuick.Shapes
import Orvelia

// The app's round user picture in a ring: the picture of `source`, cropped
// to the circle, or the initials while there is none, it does not load, or
// it is no web address (only http and https pictures are loaded). The
// corners outside the circle are painted in `backdrop`, the colour the
// avatar stands on.
Item {
    id: avatar

    // A profile picture as the service gives it; empty for none.
    property string source
    property string initials
    property color backdrop: AppTheme.brand.navy
    property real ring: 2
    property int initialsPixelSize: 22
    property color ringColor: AppTheme.brand.gold
    // The face behind the initials and their colour.
    property color fill: AppTheme.colors.surface
    property color initialsColor: AppTheme.colors.primary

    readonly property bool showsPicture: picture.status === Image.Ready

    implicitWidth: 64
    implicitHeight: 64

    Rectangle {
        id: disc

        x: avatar.ring
        y: avatar.ring
        width: avatar.width - 2 * avatar.ring
        height: avatar.height - 2 * avatar.ring
        radius: width / 2
        color: avatar.fill

        Text {
            objectName: "avatarInitials"
            anchors.centerIn: parent
            visible: !avatar.showsPicture
            text: avatar.initials
            textFormat: Text.PlainText
            font: AppTheme.titleFont(avatar.initialsPixelSize)
            color: avatar.initialsColor
        }

        Image {
            id: picture

            objectName: "avatarPicture"
            anchors.fill: parent
            visible: avatar.showsPicture
            source: AvatarPicture.url(avatar.source)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
            sourceSize.width: width * 2
            sourceSize.height: height * 2
        }

        // Everything of the square outside the circle, in the backdrop's colour.
        Shape {
            anchors.fill: parent
            visible: avatar.showsPicture
            layer.enabled: true
            layer.samples: 4

            ShapePath {
                fillColor: avatar.backdrop
                strokeColor: "transparent"
                fillRule: ShapePath.OddEvenFill
                startX: 0
                startY: 0

                PathLine { x: disc.width; y: 0 }
                PathLine { x: disc.width; y: disc.height }
                PathLine { x: 0; y: disc.height }
                PathLine { x: 0; y: 0 }
                PathMove { x: 0; y: disc.height / 2 }
                PathArc { x: disc.width; y: disc.height / 2; radiusX: disc.width / 2; radiusY: disc.height / 2 }
                PathArc { x: 0; y: disc.height / 2; radiusX: disc.width / 2; radiusY: disc.height / 2 }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        visible: avatar.ring > 0
        border.width: avatar.ring
        border.color: avatar.ringColor
    }
}
