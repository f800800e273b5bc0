import QtQuick
import QtQuick.Controls
import Orvelia

// A group's weekly recap. For now only its heading stands here.
Item {
    id: recap

    property string groupId
    property bool standalone: false

    objectName: "groupRecapScreen"

    Label {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Rekap Mingguan"
        textFormat: Text.PlainText
        font: AppTheme.titleFont(18)
        color: AppTheme.colors.onSurfaceVariant
    }
}
