import QtQuick
import Orvelia

// The day above the first line of that day: a centred rounded chip.
Item {
    id: header

    property string text

    objectName: "chatDateHeader"
    Accessible.role: Accessible.StaticText
    Accessible.name: header.text
    implicitHeight: chip.height + 16
    implicitWidth: chip.width + 16

    Rectangle {
        id: chip

        anchors.centerIn: parent
        width: Math.min(label.implicitWidth + 24, header.width - 16)
        height: label.implicitHeight + 10
        radius: height / 2
        color: AppTheme.colors.surfaceContainerHigh

        Text {
            id: label

            anchors.centerIn: parent
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: header.text
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12, Font.Bold)
            color: AppTheme.colors.onSurfaceVariant
        }
    }
}
