import QtQuick
import Orvelia

// A reading day's emoji marked with its status: a coloured dot at its lower
// right (on time, late), faded (missed) or grey and faint (not due yet).
// `icon` is a day map of MemberStatisticsScreenState.
Item {
    id: dayIcon

    property var icon: ({})
    property real size: 22

    implicitWidth: size
    implicitHeight: size

    Text {
        anchors.fill: parent
        visible: !dayIcon.icon.grey
        text: dayIcon.icon.emoji || ""
        textFormat: Text.PlainText
        font: AppTheme.emojiFont(dayIcon.size * 0.8)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: dayIcon.icon.opacity === undefined ? 1 : dayIcon.icon.opacity
    }

    Image {
        objectName: "greyEmoji"
        anchors.fill: parent
        visible: !!dayIcon.icon.grey
        source: dayIcon.icon.grey ? dayIcon.icon.greySource : ""
        sourceSize.width: Math.ceil(dayIcon.size * 2)
        sourceSize.height: Math.ceil(dayIcon.size * 2)
        fillMode: Image.PreserveAspectFit
        smooth: true
        opacity: dayIcon.icon.opacity === undefined ? 1 : dayIcon.icon.opacity
    }

    Rectangle {
        objectName: "statusDot"
        visible: !!dayIcon.icon.dot
        width: dayIcon.size * 0.42
        height: width
        radius: width / 2
        x: dayIcon.size + 2 - width
        y: dayIcon.size - height
        color: dayIcon.icon.dotColor || "transparent"
        border.width: 1.5
        border.color: AppTheme.colors.surface
    }
}
