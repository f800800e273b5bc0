import QtQuick
import Orvelia

// The round search button over the chat list; `tap` opens the search.
RaisedCircleButton {
    id: button

    signal tap()

    objectName: "chatSearchButton"
    diameter: 42
    iconName: "search"
    iconSize: 22
    label: "Cari pesan"
    onClicked: button.tap()
}
