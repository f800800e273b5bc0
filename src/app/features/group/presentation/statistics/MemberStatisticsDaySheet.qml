import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One reading day: its icon, number and reading; when it was scheduled,
// when it was attended (if it was) and its status.
BottomSheet {
    id: daySheet

    property var detail: ({})

    objectName: "dayDetailSheet"
    accessibleName: detail.title || ""

    RowLayout {
        width: parent.width
        spacing: 14

        MemberStatisticsDayIcon {
            Layout.alignment: Qt.AlignTop
            icon: daySheet.detail
            size: 30
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                objectName: "dayTitle"
                Layout.fillWidth: true
                text: daySheet.detail.title || ""
                textFormat: Text.PlainText
                font: AppTheme.titleFont(18)
                color: AppTheme.colors.primary
            }

            Label {
                objectName: "dayReading"
                Layout.fillWidth: true
                visible: text !== ""
                text: daySheet.detail.menuText || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: AppTheme.colors.onSurface
            }
        }
    }

    Item {
        width: 1
        height: 20
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        MemberStatisticsDetailRow {
            objectName: "scheduleRow"
            Layout.fillWidth: true
            iconName: "event"
            label: "Jadwal baca"
            value: daySheet.detail.scheduleText || ""
        }

        MemberStatisticsDetailRow {
            objectName: "attendanceRow"
            Layout.fillWidth: true
            visible: (daySheet.detail.attendanceText || "") !== ""
            iconName: "check_circle_outline"
            label: "Absen"
            value: daySheet.detail.attendanceText || ""
        }

        MemberStatisticsDetailRow {
            objectName: "statusRow"
            Layout.fillWidth: true
            iconName: "outlined_flag"
            label: "Status"
            value: daySheet.detail.statusLabel || ""
            valueColor: daySheet.detail.statusColor || AppTheme.colors.onSurface
        }
    }
}
