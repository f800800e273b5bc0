import QtQuick
import Orvelia

// The mention navigator: the arrow to the older mention, the "@" button
// and the arrow to the newer mention, 8 apart. Each arrow carries the
// number of unread mentions that way (red, upper right) and of read ones
// (green, upper left); an arrow with nowhere to go fades out and takes no
// taps, keeping its place.
Column {
    id: nav

    property bool hasOlder: false
    property bool hasNewer: false
    property int olderUnread: 0
    property int olderRead: 0
    property int newerUnread: 0
    property int newerRead: 0

    signal mention()
    signal up()
    signal down()

    // One arrow of the navigator.
    component ArrowSlot: Item {
        id: slot

        property string icon
        property string tooltip
        property int unreadCount: 0
        property int readCount: 0

        signal tap()

        implicitWidth: 48
        implicitHeight: 38
        opacity: enabled ? 1 : 0
        scale: enabled ? 1 : 0.6

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
        Behavior on scale {
            NumberAnimation { duration: 180; easing.type: Easing.OutBack }
        }

        RaisedCircleButton {
            id: arrow

            objectName: slot.objectName + "Button"
            anchors.centerIn: parent
            diameter: 38
            iconName: slot.icon
            iconSize: 22
            label: slot.tooltip
            onClicked: slot.tap()
        }

        CountBadge {
            objectName: slot.objectName + "Unread"
            visible: slot.unreadCount > 0
            count: slot.unreadCount
            color: AppTheme.colors.error
            x: arrow.x + arrow.width - width + 6
            y: arrow.y - 6
            z: 2
        }

        CountBadge {
            objectName: slot.objectName + "Read"
            visible: slot.readCount > 0
            count: slot.readCount
            color: AppTheme.successColor
            x: arrow.x - 6
            y: arrow.y - 6
            z: 2
        }
    }

    // The "@" button: no badge of its own.
    component MentionButton: RaisedCircleButton {
        id: at

        signal tap()

        diameter: 48
        fill: AppTheme.brand.navy
        outlined: false
        label: "Mention"
        onClicked: at.tap()

        contentItem: Text {
            text: "@"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: AppTheme.bodyFont(20, Font.Bold)
            color: AppTheme.brand.onNavy
        }
    }

    objectName: "mentionNavButtons"
    spacing: 8

    ArrowSlot {
        objectName: "mentionUp"
        enabled: nav.hasOlder
        icon: "keyboard_arrow_up"
        tooltip: "Mention sebelumnya"
        unreadCount: nav.olderUnread
        readCount: nav.olderRead
        onTap: nav.up()
    }

    MentionButton {
        objectName: "mentionButton"
        anchors.horizontalCenter: parent.horizontalCenter
        onTap: nav.mention()
    }

    ArrowSlot {
        objectName: "mentionDown"
        enabled: nav.hasNewer
        icon: "keyboard_arrow_down"
        tooltip: "Mention berikutnya"
        unreadCount: nav.newerUnread
        readCount: nav.newerRead
        onTap: nav.down()
    }
}
