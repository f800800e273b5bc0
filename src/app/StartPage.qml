import QtQuick
import QtQuick.Controls

// The first page until the sign-in flow takes its place.
Page {
    objectName: "startPage"

    Label {
        anchors.centerIn: parent
        text: "Orvelia"
        font.pixelSize: 32
    }
}
