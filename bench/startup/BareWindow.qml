import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The yardstick: a bare Material window with one page, the size of the
// app's window, shown at once.
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "bare"

    Page {
        anchors.fill: parent

        header: ToolBar {
            Label {
                anchors.centerIn: parent
                text: "Halaman"
                textFormat: Text.PlainText
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 16

            Label {
                text: "Selamat datang"
                textFormat: Text.PlainText
                font.pixelSize: 24
            }

            Button {
                text: "Masuk"
            }
        }
    }
}
