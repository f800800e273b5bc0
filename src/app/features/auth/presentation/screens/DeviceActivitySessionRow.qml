import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One row of the session history: a day header, or a session with its
// platform icon, times, device and duration.
Item {
    id: entry

    // {"kind": "header", "label"} or {"kind": "session", "icon", "time", "detail", "duration"}
    property var row: ({})
    readonly property bool isHeader: row.kind === "header"

    implicitHeight: isHeader ? header.implicitHeight + 12 : session.implicitHeight + 12

    Label {
        id: header

        objectName: "sessionDayHeader"
        y: 8
        width: parent.width
        visible: entry.isHeader
        text: entry.row.label ?? ""
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Bold)
        color: AppTheme.colors.primary
    }

    RowLayout {
        id: session

        objectName: "sessionRow"
        y: 6
        width: parent.width
        visible: !entry.isHeader
        spacing: 12

        AppIcon {
            name: entry.row.icon ?? "smartphone"
            size: 20
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Label {
                Layout.fillWidth: true
                text: entry.row.time ?? ""
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14, Font.DemiBold)
                color: AppTheme.colors.onSurface
            }
            Label {
                Layout.fillWidth: true
                visible: text.length > 0
                text: entry.row.detail ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.bodyFont(12)
                color: AppTheme.colors.onSurfaceVariant
            }
        }
        Label {
            text: entry.row.duration ?? ""
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(13)
            color: AppTheme.colors.onSurfaceVariant
        }
    }
}
