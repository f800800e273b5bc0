import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// An icon and a bold label, centred: the content of the editor's outlined buttons.
Item {
    id: content

    property string iconName
    property string text
    property color color
    property color iconColor

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    RowLayout {
        id: row

        anchors.centerIn: parent
        spacing: 8

        AppIcon {
            name: content.iconName
            color: content.iconColor
            size: 20
        }
        Label {
            text: content.text
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14, Font.Bold)
            color: content.color
        }
    }
}
