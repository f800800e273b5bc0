import QtQuick
import QtQuick.Controls
import Orvelia

// Stand-in for the page until it lands: a page that closes with its back
// button.
Page {
    objectName: "searchScreen"
    title: "Pencarian Ayat"

    IconButton {
        objectName: "searchBackButton"
        iconName: "arrow_back"
        label: "Kembali"
        onClicked: AppNavigator.pop()
    }
}
