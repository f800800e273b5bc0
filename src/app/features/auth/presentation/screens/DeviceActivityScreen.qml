import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A user's devices and sessions, read from `endpoint`.
Page {
    id: page

    property string endpoint: "/user/devices"
    property string heading: "Perangkat & Riwayat"

    objectName: "deviceActivityScreen"
    title: heading

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        onBackRequested: AppNavigator.pop()
    }

    Label {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Riwayat perangkat belum tersedia."
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.onSurfaceVariant
    }
}
