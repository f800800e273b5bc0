import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// A section of the device activity page: its heading and one line below.
ColumnLayout {
    property string title
    property string line

    Layout.fillWidth: true
    Layout.topMargin: 12
    spacing: 2

    Label {
        Layout.fillWidth: true
        text: parent.title
        textFormat: Text.PlainText
        font: AppTheme.titleFont(18)
        color: AppTheme.colors.primary
    }
    Label {
        Layout.fillWidth: true
        text: parent.line
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.bodyFont(12.5)
        color: AppTheme.colors.onSurfaceVariant
    }
}
