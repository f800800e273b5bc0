import QtQuick
import QtQuick.Controls
import Orvelia

// One week of a group's calendar: "Minggu N", then the week's day icons
// (wrapping on phones, one 34-wide cell per day on tablets).
Item {
    id: weekRow

    required property var modelData
    required property int index
    property bool tablet: false

    signal dayActivated(int week, int day)

    implicitHeight: Math.max(weekLabel.implicitHeight, tablet ? cells.implicitHeight : flow.implicitHeight)
                    + (tablet ? 4 : 8)

    Label {
        id: weekLabel

        width: weekRow.tablet ? 72 : 64
        y: weekRow.tablet ? (34 - implicitHeight) / 2 : 0
        text: weekRow.modelData.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.bold: true
        font.pixelSize: 12
        color: AppTheme.colors.primary
    }

    Flow {
        id: flow

        visible: !weekRow.tablet
        x: 64 + 8
        width: Math.max(0, weekRow.width - x)

        Repeater {
            model: weekRow.tablet ? [] : weekRow.modelData.days
            delegate: MemberStatisticsDayCell {
                iconSize: 22
            }
            onItemAdded: (index, item) => item.dayActivated.connect(day => weekRow.dayActivated(weekRow.index, day))
        }
    }

    Row {
        id: cells

        visible: weekRow.tablet
        x: 72
        spacing: 4

        Repeater {
            model: weekRow.tablet ? weekRow.modelData.days : []
            delegate: MemberStatisticsDayCell {
                tablet: true
                iconSize: 20
            }
            onItemAdded: (index, item) => item.dayActivated.connect(day => weekRow.dayActivated(weekRow.index, day))
        }
    }
}
