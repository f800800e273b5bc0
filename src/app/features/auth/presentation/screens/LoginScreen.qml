import QtQuick
import QtQuick.Controls

// Where every sign-out lands. It holds only its title until the sign-in
// form takes its place.
Page {
    objectName: "loginScreen"
    title: "Masuk"

    Label {
        anchors.centerIn: parent
        text: "Masuk"
        font.pixelSize: 24
    }
}
