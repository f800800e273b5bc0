import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// A row of the day sheet: an icon beside a small label above its value.
RowLayout {
    id: detailRow

    property string iconName
    property string label
    property string value
    property color valueColor: AppTheme.colors.onSurface

    spacing: 12

    AppIcon {
        Layout.alignment: Qt.AlignTop
        name: detailRow.iconName
        size: 18
        color: AppTheme.colors.onSurfaceVariant
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Label {
            text: detailRow.label
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: AppTheme.colors.onSurfaceVariant
        }

        Label {
            objectName: "detailValue"
            Layout.fillWidth: true
            text: detailRow.value
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: detailRow.valueColor
        }
    }
}
