import QtQuick
import Orvelia

// A group member's avatar: the picture in a circle, or the name's first
// letter on the brand navy while there is none or it does not load.
Item {
    id: avatar

    // An address made by GroupDetailScreenState.avatarSource; empty for none.
    property string picture
    property string initial: "?"
    property real radius: 16

    implicitWidth: radius * 2
    implicitHeight: radius * 2

    Rectangle {
        anchors.fill: parent
        radius: avatar.radius
        color: AppTheme.brand.navy
        visible: !photo.showsPicture

        Text {
            anchors.centerIn: parent
            text: avatar.initial
            textFormat: Text.PlainText
            font.pixelSize: avatar.radius
            font.bold: true
            color: AppTheme.brand.onNavy
        }
    }

    UserAvatar {
        id: photo

        anchors.fill: parent
        visible: avatar.picture !== "" && showsPicture
        source: avatar.picture
        ring: 0
        backdrop: AppTheme.colors.surface
    }
}
