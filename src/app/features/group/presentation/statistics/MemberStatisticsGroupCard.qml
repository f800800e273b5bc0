import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One group of a member's statistics: name and subtitle as an expandable
// header (open at first for the group the screen was opened from), then
// the four summary tiles and the week calendar.
Rectangle {
    id: groupCard

    required property var modelData
    required property int index
    property bool tablet: false
    property bool expanded: modelData.current

    signal tileActivated(var tile)
    signal dayActivated(int group, int week, int day)

    objectName: "groupCard"
    implicitHeight: column.implicitHeight
    radius: 12
    color: AppTheme.colors.surface
    border.width: 1
    border.color: modelData.current ? AppTheme.colors.primary : AppTheme.colors.outlineVariant
    clip: true

    Column {
        id: column

        width: parent.width

        ItemDelegate {
            id: headerButton

            objectName: "groupCardHeader"
            width: parent.width
            padding: 16
            focusPolicy: Qt.StrongFocus
            Accessible.name: groupCard.modelData.title + ", " + groupCard.modelData.subtitle
            Accessible.role: Accessible.Button
            Accessible.onPressAction: groupCard.expanded = !groupCard.expanded
            Keys.onReturnPressed: groupCard.expanded = !groupCard.expanded
            Keys.onEnterPressed: groupCard.expanded = !groupCard.expanded
            Keys.onSpacePressed: groupCard.expanded = !groupCard.expanded
            onClicked: groupCard.expanded = !groupCard.expanded

            background: Rectangle {
                radius: 12
                color: headerButton.down ? AppTheme.colors.surfaceContainerHigh : "transparent"
                border.width: headerButton.visualFocus ? 2 : 0
                border.color: AppTheme.colors.primary
            }

            contentItem: RowLayout {
                spacing: 8

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        objectName: "groupTitle"
                        Layout.fillWidth: true
                        text: groupCard.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppTheme.titleFont(16)
                        color: AppTheme.colors.primary
                    }

                    Label {
                        objectName: "groupSubtitle"
                        Layout.fillWidth: true
                        text: groupCard.modelData.subtitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }

                AppIcon {
                    name: groupCard.expanded ? "expand_less" : "expand_more"
                    color: groupCard.expanded ? AppTheme.colors.primary : AppTheme.brand.navy
                }
            }
        }

        Column {
            objectName: "groupCardBody"
            visible: groupCard.expanded
            x: 16
            width: parent.width - 32
            bottomPadding: 16
            spacing: 12

            Row {
                width: parent.width
                spacing: 8

                Repeater {
                    model: groupCard.modelData.tiles
                    delegate: MemberStatisticsStatTile {
                        width: parent ? (parent.width - 3 * 8) / 4 : 0
                    }
                    onItemAdded: (index, item) => item.tileActivated.connect(groupCard.tileActivated)
                }
            }

            Label {
                objectName: "noReadings"
                visible: !groupCard.modelData.hasWeeks
                text: "Belum ada bacaan."
                textFormat: Text.PlainText
                color: AppTheme.colors.onSurfaceVariant
            }

            Column {
                width: parent.width
                spacing: 0

                Row {
                    objectName: "calendarHeader"
                    visible: groupCard.tablet && groupCard.modelData.header.length > 0
                    height: visible ? implicitHeight + 4 : 0
                    spacing: 4

                    Item {
                        width: 72 - 4
                        height: 1
                    }

                    Repeater {
                        model: groupCard.tablet ? groupCard.modelData.header : []
                        delegate: Label {
                            required property string modelData

                            width: 34
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            color: AppTheme.colors.onSurfaceVariant
                        }
                    }
                }

                Repeater {
                    model: groupCard.modelData.weeks
                    delegate: MemberStatisticsWeekRow {
                        width: parent ? parent.width : 0
                    }
                    onItemAdded: (index, item) => {
                        item.tablet = Qt.binding(() => groupCard.tablet)
                        item.dayActivated.connect((week, day) => groupCard.dayActivated(groupCard.index, week, day))
                    }
                }
            }
        }
    }
}
