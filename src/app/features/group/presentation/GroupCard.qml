import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One group of the list: name with the unread chat badge, description,
// member and moderator counts, the owner's tag, the status tag at the lower
// left and the day number at the lower right. Groups the user is not a
// member of are drawn faded (and stay tappable).
ItemDelegate {
    id: card

    required property string groupId
    required property string name
    required property string description
    required property int memberCount
    required property int moderatorCount
    required property bool isOwner
    required property bool isMember
    required property string statusTag
    required property string dayTag
    required property int unreadCount
    required property bool twoPane
    required property bool selected
    required property int index

    readonly property real inner: twoPane ? 12 : 16
    readonly property color tagTextColor: AppTheme.colors.onError

    objectName: "groupCard:" + groupId
    padding: 0
    topInset: 0
    bottomInset: 0
    implicitHeight: frame.height + 12 + (twoPane ? 8 : 12)
    opacity: isMember ? 1 : 0.6
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: name + (unreadCount > 0 ? ", " + unreadCount + " pesan belum dibaca" : "")
                     + (statusTag !== "" ? ", " + statusTag : "") + (dayTag !== "" ? ", " + dayTag : "")
    Accessible.onPressAction: clicked()
    // The list picks the card up through its current index.
    onClicked: ListView.view.currentIndex = index

    background: null

    contentItem: Item {}

    Rectangle {
        id: frame

        x: 0
        y: 0
        width: parent.width
        height: body.implicitHeight + 2 * card.inner
        radius: 12
        color: AppTheme.colors.surface
        border.width: card.twoPane && card.selected ? 1.5 : card.isOwner ? 1 : 0
        border.color: card.twoPane && card.selected ? AppTheme.colors.primary
                                                    : Qt.rgba(AppTheme.brand.gold.r, AppTheme.brand.gold.g,
                                                              AppTheme.brand.gold.b, 0.4)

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

            x: card.inner
            y: card.inner
            width: parent.width - 2 * card.inner
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Label {
                    objectName: "groupCardName"
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: AppTheme.bodyFont(16, Font.Bold)
                    color: AppTheme.colors.onSurface
                }

                Item {
                    implicitWidth: 24
                    implicitHeight: 24

                    AppIcon {
                        anchors.centerIn: parent
                        name: "chat_bubble_outline"
                        size: 20
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    Rectangle {
                        objectName: "groupCardUnread"
                        visible: card.unreadCount > 0
                        x: parent.width - width / 2 - 2
                        y: -6
                        height: 18
                        width: Math.max(18, unreadLabel.implicitWidth + 8)
                        radius: 9
                        color: AppTheme.colors.error

                        Label {
                            id: unreadLabel

                            anchors.centerIn: parent
                            text: card.unreadCount
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(11, Font.Bold)
                            color: AppTheme.colors.onError
                        }
                    }
                }

                AppIcon {
                    Layout.leftMargin: 4
                    name: "menu_book"
                    size: 20
                    color: AppTheme.colors.onSurfaceVariant
                }
            }

            Label {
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
                Layout.bottomMargin: 10
                spacing: 4

                AppIcon {
                    name: "people"
                    size: 16
                    color: AppTheme.colors.onSurfaceVariant
                }
                Label {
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
                    text: card.moderatorCount + " Moderator"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }
                Item {
                    Layout.fillWidth: true
                }
                Rectangle {
                    objectName: "groupCardOwnerTag"
                    visible: card.isOwner
                    implicitWidth: ownerRow.implicitWidth + 12
                    implicitHeight: 22
                    radius: 11
                    color: AppTheme.brand.gold

                    Row {
                        id: ownerRow

                        anchors.centerIn: parent
                        spacing: 3

                        AppIcon {
                            name: "star"
                            size: 14
                            color: "#1A2B4C"
                        }
                        Label {
                            text: "Pembuat"
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(11, Font.Bold)
                            color: "#1A2B4C"
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "groupCardStatusTag"
        visible: card.statusTag !== ""
        x: card.inner
        y: frame.height - height / 2
        implicitWidth: statusRow.implicitWidth + 12
        implicitHeight: 22
        radius: 11
        color: AppTheme.colors.error

        Row {
            id: statusRow

            anchors.centerIn: parent
            spacing: 3

            AppIcon {
                name: card.statusTag === "Sudah Keluar" ? "logout" : card.statusTag === "Arsip" ? "lock" : "pause"
                size: 14
                color: card.tagTextColor
            }
            Label {
                text: card.statusTag
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(11, Font.Bold)
                color: card.tagTextColor
            }
        }
    }

    Rectangle {
        objectName: "groupCardDayTag"
        visible: card.dayTag !== ""
        x: frame.width - width - card.inner
        y: frame.height - height / 2
        implicitWidth: dayLabel.implicitWidth + 16
        implicitHeight: 22
        radius: 11
        color: AppTheme.brand.navy

        Label {
            id: dayLabel

            anchors.centerIn: parent
            text: card.dayTag
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(11, Font.Bold)
            color: AppTheme.brand.onNavy
        }
    }
}
