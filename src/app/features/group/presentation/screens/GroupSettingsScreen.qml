import QtQuick
import QtQuick.Controls

// A group's settings and people.
Item {
    property string groupId
    property bool previewOnly: false
    property bool standalone: true

    signal left()

    objectName: "groupSettingsScreen"

    Label {
        anchors.centerIn: parent
        text: "Pengaturan Grup"
        textFormat: Text.PlainText
    }
}
