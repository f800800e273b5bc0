import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One user's devices and app sessions: the status banner, a card per
// device and the sessions grouped by day. Pulling the list down, or the
// refresh button, loads again.
Page {
    id: page

    property string endpoint

    objectName: "deviceActivityScreen"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        onBackRequested: AppNavigator.pop()
        actions: [
            IconButton {
                objectName: "refreshButton"
                iconName: "refresh"
                iconColor: AppTheme.colors.primary
                label: "Muat ulang"
                onClicked: activity.reload()
            }
        ]
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        AppNavigator.pop()
    }

    DeviceActivityScreenState {
        id: activity

        endpoint: page.endpoint
    }

    BusyIndicator {
        objectName: "deviceActivityProgress"
        anchors.centerIn: parent
        visible: activity.showsProgress
        running: visible
    }

    Label {
        objectName: "deviceActivityError"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 120
        width: Math.min(parent.width - 48, 600)
        visible: !activity.showsProgress && activity.errorMessage.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: activity.errorMessage
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.error
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760
        visible: !activity.showsProgress && activity.errorMessage.length === 0 && activity.hasReply

        Flickable {
            id: scroller

            objectName: "deviceActivityList"
            contentHeight: content.implicitHeight + 48
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            onDragEnded: {
                if (contentY < -80)
                    activity.reload()
            }

            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content

                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 12

                Rectangle {
                    objectName: "statusBanner"
                    Layout.fillWidth: true
                    implicitHeight: bannerRow.implicitHeight + 32
                    radius: 16
                    color: Qt.rgba(activity.statusColor.r, activity.statusColor.g, activity.statusColor.b, 0.08)
                    border.width: 1
                    border.color: Qt.rgba(activity.statusColor.r, activity.statusColor.g, activity.statusColor.b, 0.25)

                    RowLayout {
                        id: bannerRow

                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 16

                        Label {
                            text: activity.bannerEmoji
                            textFormat: Text.PlainText
                            font: AppTheme.emojiFont(36)
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            Label {
                                objectName: "bannerLabel"
                                Layout.fillWidth: true
                                text: activity.bannerLabel
                                textFormat: Text.PlainText
                                font: AppTheme.bodyFont(17, Font.Bold)
                                color: activity.statusColor
                            }
                            Label {
                                Layout.fillWidth: true
                                text: activity.bannerDescription
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: AppTheme.bodyFont(13)
                                color: AppTheme.colors.onSurface
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: activity.bannerLastSeen
                                textFormat: Text.PlainText
                                font: AppTheme.bodyFont(12)
                                color: AppTheme.colors.onSurfaceVariant
                            }
                        }
                    }
                }

                DeviceActivitySection {
                    title: "Perangkat"
                    line: "HP tempat aplikasi pernah dipasang. Instal ulang tercatat sebagai perangkat baru."
                }

                Label {
                    objectName: "noDevices"
                    visible: activity.devices.length === 0
                    text: "Belum ada perangkat tercatat."
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Repeater {
                    model: activity.devices

                    DeviceActivityDeviceCard {
                        required property var modelData

                        Layout.fillWidth: true
                        device: modelData
                        chipColor: modelData.chipColor
                    }
                }

                DeviceActivitySection {
                    title: "Riwayat Sesi"
                    line: "Setiap kali aplikasi dibuka. Jeda lebih dari 30 menit dihitung sesi baru."
                }

                Label {
                    objectName: "noSessions"
                    visible: !activity.hasSessions
                    text: "Belum ada riwayat."
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Repeater {
                    objectName: "sessionRows"
                    model: activity.sessionRows

                    DeviceActivitySessionRow {
                        required property var modelData

                        Layout.fillWidth: true
                        row: modelData
                    }
                }

                TextButton {
                    objectName: "showMoreButton"
                    Layout.alignment: Qt.AlignHCenter
                    visible: activity.canShowMore
                    text: "Tampilkan lebih banyak"
                    onClicked: activity.showMore()
                }
            }
        }
    }
}
