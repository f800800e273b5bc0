import QtQuick
import QtQuick.Controls

// A group's settings and people.
Item {
    property string groupId
    property bool previewOnly: false
    property bool standalone: true

    // The user left the group (Item's own "left" is its anchor line).
    signal leftGroup()

    objectName: "groupSettingsScreen"

    Label {
        anchors.centerIn: parent
        text: "Pengaturan Grup"
        textFormat: Text.PlainText
    }
}
