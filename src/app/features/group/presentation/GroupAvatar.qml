import QtQuick
import Orvelia

// A group member's avatar in the chat: the app's round avatar without a
// ring, the name's first letter on the brand navy while there is no
// picture or it does not load.
UserAvatar {
    // An address made by GroupDetailScreenState.avatarSource; empty for none.
    property string picture
    property string initial: "?"
    property real radius: 16

    implicitWidth: radius * 2
    implicitHeight: radius * 2
    source: picture
    initials: initial
    ring: 0
    fill: AppTheme.brand.navy
    initialsColor: AppTheme.brand.onNavy
    initialsPixelSize: radius
    backdrop: AppTheme.colors.surface
}
