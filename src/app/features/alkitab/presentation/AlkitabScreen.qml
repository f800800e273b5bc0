import QtQuick
import Orvelia

// The scripture reader, the destination "/alkitab". It takes the keyboard
// focus when shown; the reader itself fills the body.
AdaptiveScaffold {
    objectName: "alkitabScreen"
    currentRoute: "/alkitab"
    title: "Alkitab"

    Component.onCompleted: forceActiveFocus()
}
