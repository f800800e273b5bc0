import QtQuick
import QtQuick.Controls
import Orvelia

// Stand-in for the page until it lands: a page that closes with its back
// button.
Page {
    objectName: "archiveScreen"
    title: "Arsip"

    IconButton {
        objectName: "archiveBackButton"
        iconName: "arrow_back"
        label: "Kembali"
        onClicked: AppNavigator.pop()
    }
}
