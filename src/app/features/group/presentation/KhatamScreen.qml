import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The congratulation after the last reading of a group's plan. Pushed over
// the reading page, which closes once this one has gone.
Page {
    id: page

    property string groupName
    property string lastMenuText
    property int khatamCount: 1

    objectName: "khatamScreen"
    // The page's name for assistive technology.
    title: "Selamat! Khatam ke-" + page.khatamCount
    Accessible.name: title
    focus: true
    Keys.onEscapePressed: AppNavigator.pop()

    background: Rectangle {
        color: AppTheme.colors.surfaceContainerLow
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 48)
        clip: true

        ColumnLayout {
            id: column

            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            width: Math.min(520, page.width - 48)
            spacing: 16

            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "\u{1F389}"
                textFormat: Text.PlainText
                font.pixelSize: 88
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "\u{1F4D6}\u2728\u{1F64F}"
                textFormat: Text.PlainText
                font.pixelSize: 36
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Selamat!"
                textFormat: Text.PlainText
                font: AppTheme.titleFont(32)
                color: AppTheme.colors.primary
            }
            Label {
                objectName: "khatamGroupText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Anda telah menyelesaikan seluruh bacaan di grup " + page.groupName + "."
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(16)
                color: AppTheme.colors.onSurface
            }
            Rectangle {
                objectName: "khatamLastReading"
                Layout.fillWidth: true
                visible: page.lastMenuText !== ""
                implicitHeight: lastLabel.implicitHeight + 24
                radius: 12
                color: "transparent"
                border.color: AppTheme.brand.gold
                border.width: 1.5

                Label {
                    id: lastLabel

                    anchors.centerIn: parent
                    width: parent.width - 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Bacaan terakhir: " + page.lastMenuText
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(15)
                    color: AppTheme.colors.onSurface
                }
            }
            Label {
                objectName: "khatamCountText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Khatam ke-" + page.khatamCount
                textFormat: Text.PlainText
                font: AppTheme.titleFont(26)
                color: AppTheme.goldOnSurface
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "di Orvelia"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(13)
                color: AppTheme.colors.onSurfaceVariant
            }
            FilledButton {
                objectName: "khatamDone"
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: "Amin, Terima Kasih"
                containerColor: AppTheme.brand.navy
                labelColor: AppTheme.brand.onNavy
                onClicked: AppNavigator.pop()
            }
        }
    }
}
