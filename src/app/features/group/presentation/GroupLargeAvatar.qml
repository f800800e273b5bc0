import QtQuick
import QtQuick.Controls
import Orvelia

// A person's picture enlarged over a dimmed page: a 260 circle with the
// picture (or the large initials) and the name below it. The close button
// or a tap outside closes it; a tap on a picture opens it full size.
Popup {
    id: dialog

    property string name
    property string picture
    property string initials
    // The keyboard is on the picture.
    property bool pictureFocused: false

    // Only pictures from the network are shown; anything else gives initials.
    readonly property string usablePicture: AvatarPicture.address(dialog.picture)

    // The picture should open full size.
    signal pictureRequested(string url)

    function show(person) {
        name = person.name !== undefined && person.name !== "" ? person.name : "Anggota"
        picture = person.picture !== undefined ? person.picture : ""
        initials = person.initials !== undefined ? person.initials : ""
        open()
    }

    objectName: "largeAvatar"
    anchors.centerIn: parent
    width: 300
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.8)
    }

    background: Item {}

    contentItem: Column {
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: "Foto " + dialog.name

        IconButton {
            objectName: "largeAvatarClose"
            anchors.right: parent.right
            focus: true
            iconName: "close"
            iconColor: "white"
            focusColor: "white"
            label: "Tutup"
            onClicked: dialog.close()
        }

        AbstractButton {
            objectName: "largeAvatarPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 260
            height: 260
            enabled: dialog.usablePicture !== ""
            Accessible.role: Accessible.Button
            Accessible.name: "Buka foto " + dialog.name
            Accessible.onPressAction: clicked()
            onVisualFocusChanged: dialog.pictureFocused = visualFocus
            onClicked: {
                dialog.close()
                dialog.pictureRequested(dialog.usablePicture)
            }

            contentItem: UserAvatar {
                ring: 4
                initialsPixelSize: 72
                backdrop: "transparent"
                source: dialog.usablePicture
                initials: dialog.initials
            }

            background: Rectangle {
                radius: width / 2
                color: AppTheme.colors.surfaceContainerLow
                border.width: 4
                border.color: AppTheme.colors.surface

                FocusRing {
                    shown: dialog.pictureFocused
                    shapeRadius: parent.radius
                }
            }
        }

        Label {
            objectName: "largeAvatarName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: dialog.name
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppTheme.bodyFont(20, Font.Bold)
            color: "white"
        }
    }
}
