import QtQuick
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

        // Everything of the square outside the circle, in the backdrop's
        // colour; only over a picture, the initials' disc is round already.
        Loader {
            id: mask

            anchors.fill: parent
            active: avatar.showsPicture
            source: "AvatarPictureMask.qml"
        }
        Binding {
            target: mask.item
            property: "backdrop"
            value: avatar.backdrop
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
