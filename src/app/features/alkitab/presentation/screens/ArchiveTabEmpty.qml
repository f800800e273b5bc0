import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// What an archive tab shows while its list is empty: its icon above a text.
Column {
    id: empty

    property string iconName
    property string text

    spacing: 12

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: empty.iconName
        size: 64
        color: AppTheme.colors.outline
    }

    Label {
        width: empty.width
        text: empty.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: AppTheme.bodyFont(16)
        color: AppTheme.colors.onSurfaceVariant
    }
}
