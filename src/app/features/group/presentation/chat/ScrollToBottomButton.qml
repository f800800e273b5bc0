import QtQuick
import Orvelia

// The jump-to-newest button over the chat list, with the number of unread
// lines on its upper right corner (sticking out of the circle).
Item {
    id: root

    property int unreadCount: 0

    signal tap()

    objectName: "scrollToBottomButton"
    implicitWidth: 48
    implicitHeight: 48

    RaisedCircleButton {
        id: circle

        objectName: "scrollToBottomCircle"
        anchors.fill: parent
        iconName: "keyboard_double_arrow_down"
        label: "Ke pesan terbaru"
        onClicked: root.tap()
    }

    CountBadge {
        objectName: "scrollToBottomBadge"
        visible: root.unreadCount > 0
        count: root.unreadCount
        color: AppTheme.colors.error
        x: parent.width - width / 2 - 6
        y: -height / 2 + 4
        z: 2
    }
}
