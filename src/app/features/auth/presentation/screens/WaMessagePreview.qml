import QtQuick
import QtQuick.Controls
import Orvelia

// The message the user is about to send, in a box of the success colour.
Rectangle {
    id: preview

    property string message

    implicitHeight: body.implicitHeight + 32
    radius: 12
    color: Qt.rgba(AppTheme.successColor.r, AppTheme.successColor.g, AppTheme.successColor.b, 0.12)
    border.width: 1
    border.color: Qt.rgba(AppTheme.successColor.r, AppTheme.successColor.g, AppTheme.successColor.b, 0.35)

    Column {
        id: body

        x: 16
        y: 16
        width: preview.width - 32
        spacing: 8

        Label {
            width: parent.width
            text: "Pesan yang akan dikirim:"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(13, Font.Bold)
            color: AppTheme.colors.onSurfaceVariant
        }

        Label {
            objectName: "messagePreviewText"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: preview.message
            font: AppTheme.bodyFont(15)
            color: AppTheme.colors.onSurface
        }
    }
}
