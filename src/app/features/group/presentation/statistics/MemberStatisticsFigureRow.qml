import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One overall figure on a phone: icon, label, value at the right.
RowLayout {
    id: figureRow

    required property var modelData

    spacing: 10

    AppIcon {
        name: figureRow.modelData.icon
        size: 18
        color: figureRow.modelData.color
    }

    Label {
        Layout.fillWidth: true
        text: figureRow.modelData.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppTheme.colors.onSurface
    }

    Label {
        text: figureRow.modelData.value
        textFormat: Text.PlainText
        font.bold: true
        color: figureRow.modelData.color
    }
}
