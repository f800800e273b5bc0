import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One of the user's groups on the dashboard: the name with the unread chat
// and unread reading badges, the description, the member and moderator
// counts, the owner's tag and gold frame, and the day chip over the lower
// edge. The whole card opens the group.
ItemDelegate {
    id: card

    required property string groupId
    required property string name
    required property string description
    required property string memberCount
    required property string moderatorCount
    required property bool isOwner
    required property int chatCount
    required property int readingCount
    required property string dayLabel
    required property DashboardScreenState dashboard
    required property int index

    objectName: "dashboardGroupCard:" + groupId
    padding: 0
    topInset: 0
    bottomInset: 0
    implicitHeight: frame.height + 12
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: name + (chatCount > 0 ? ", " + chatCount + " pesan belum dibaca" : "")
                     + (readingCount > 0 ? ", " + readingCount + " bacaan belum dibuka" : "")
                     + (dayLabel !== "" ? ", " + dayLabel : "")
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: dashboard.openGroup(groupId)

    background: null

    contentItem: Item {}

    Rectangle {
        id: frame

        objectName: "dashboardGroupCardFrame"
        width: parent.width
        height: body.implicitHeight + 32
        radius: 12
        color: AppTheme.colors.surfaceContainerLow
        border.width: card.isOwner ? 1.5 : 0
        border.color: AppTheme.brand.gold

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: card.down ? 0.1 : card.hovered ? 0.05 : 0
        }

        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }

        ColumnLayout {
            id: body

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Label {
                    objectName: "dashboardGroupName"
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: AppTheme.titleFont(17)
                    color: AppTheme.colors.onSurface
                }

                DashboardBadgeIcon {
                    objectName: "dashboardChatBadge"
                    icon: "chat_bubble_outline"
                    count: card.chatCount
                    badgeColor: AppTheme.colors.error
                }

                DashboardBadgeIcon {
                    objectName: "dashboardReadingBadge"
                    Layout.leftMargin: 4
                    icon: "menu_book"
                    count: card.readingCount
                    badgeColor: AppTheme.successColor
                }
            }

            Label {
                objectName: "dashboardGroupDescription"
                Layout.fillWidth: true
                text: card.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font: AppTheme.bodyFont(13)
                color: AppTheme.colors.onSurfaceVariant
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 4
                implicitHeight: 1
                color: AppTheme.colors.outlineVariant
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                spacing: 4

                AppIcon {
                    name: "people"
                    size: 16
                    color: AppTheme.colors.onSurfaceVariant
                }
                Label {
                    objectName: "dashboardGroupMembers"
                    text: card.memberCount + " Anggota"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }
                AppIcon {
                    Layout.leftMargin: 12
                    name: "gavel"
                    size: 16
                    color: AppTheme.colors.onSurfaceVariant
                }
                Label {
                    objectName: "dashboardGroupModerators"
                    text: card.moderatorCount + " Moderator"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }
                Item {
                    Layout.fillWidth: true
                }
                Row {
                    objectName: "dashboardOwnerTag"
                    visible: card.isOwner
                    spacing: 3

                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "star"
                        size: 14
                        color: AppTheme.goldOnSurface
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Pembuat"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.Bold)
                        color: AppTheme.goldOnSurface
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "dashboardDayChip"
        visible: card.dayLabel !== ""
        x: frame.width - width - 16
        y: frame.height - height / 2
        implicitWidth: dayText.implicitWidth + 16
        implicitHeight: 22
        radius: 11
        color: AppTheme.brand.navy

        Label {
            id: dayText

            anchors.centerIn: parent
            text: card.dayLabel
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(11, Font.Bold)
            color: AppTheme.brand.onNavy
        }
    }
}
