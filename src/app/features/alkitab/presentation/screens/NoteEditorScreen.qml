import QtQuick
import QtQuick.Controls
import Orvelia

// Stand-in for the note editor until it lands: it carries the page's
// properties and closes with the back button, without a result.
Page {
    objectName: "noteEditorScreen"
    title: "Catatan"

    property int bookId
    property string chapter
    property list<string> verses
    property string reference
    property string quoteText
    property var note: null
    property bool embedded: false

    IconButton {
        objectName: "noteEditorBackButton"
        iconName: "arrow_back"
        label: "Kembali"
        onClicked: AppNavigator.pop()
    }
}
