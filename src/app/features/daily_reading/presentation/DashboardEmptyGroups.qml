import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// What stands in place of the group cards while the user has no group.
Item {
    objectName: "dashboardEmptyGroups"
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column

        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 12

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "groups"
            size: 64
            color: AppTheme.colors.outline
        }
        Label {
            objectName: "dashboardEmptyText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Anda belum bergabung dengan grup OVL apa pun."
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(15)
            color: AppTheme.colors.onSurfaceVariant
        }
    }
}
