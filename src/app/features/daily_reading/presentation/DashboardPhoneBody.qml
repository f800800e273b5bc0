import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// The dashboard on a phone, at most 720 wide: the welcome card, the
// invitations and the heading stay put; only the group list scrolls.
ConstrainedContent {
    id: frame

    required property DashboardScreenState dashboard

    objectName: "dashboardPhoneBody"
    maxWidth: 720

    ColumnLayout {
        spacing: 0

        Rectangle {
            objectName: "dashboardWelcome"
            Layout.fillWidth: true
            Layout.margins: 16
            implicitHeight: welcome.implicitHeight + 40
            radius: 16
            color: AppTheme.brand.navy

            ColumnLayout {
                id: welcome

                x: 20
                y: 20
                width: parent.width - 40
                spacing: 4

                Label {
                    Layout.fillWidth: true
                    text: "Selamat Datang,"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(15)
                    color: AppTheme.brand.onNavy
                    opacity: 0.85
                }
                Label {
                    objectName: "dashboardUserName"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: frame.dashboard.userName
                    textFormat: Text.PlainText
                    font: AppTheme.titleFont(26)
                    color: AppTheme.brand.onNavy
                }
                Row {
                    Layout.topMargin: 4
                    spacing: 6

                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "phone"
                        size: 16
                        color: AppTheme.brand.onNavy
                    }
                    Label {
                        objectName: "dashboardUserPhone"
                        anchors.verticalCenter: parent.verticalCenter
                        text: frame.dashboard.userPhone
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(14)
                        color: AppTheme.brand.onNavy
                    }
                }
            }
        }

        PendingInvitationList {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            dashboard: frame.dashboard
        }

        Label {
            objectName: "dashboardGroupsHeading"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 4
            Layout.bottomMargin: 12
            text: "Grup OVL Anda"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(20)
            color: AppTheme.displayTextColor
        }

        ListView {
            id: list

            objectName: "dashboardGroupList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: frame.dashboard.groupCount > 0
            clip: true
            leftMargin: 16
            rightMargin: 16
            bottomMargin: 88
            spacing: 0
            boundsBehavior: Flickable.StopAtBounds
            model: frame.dashboard.groups
            ScrollBar.vertical: ScrollBar {}

            // A card reached with the keyboard scrolls into view.
            Connections {
                target: list.Window.window

                function onActiveFocusItemChanged() {
                    FocusScroller.bringIntoView(list, list.Window.activeFocusItem)
                }
            }

            // Further groups are listed as the list nears its end.
            function reportView() {
                if (frame.dashboard)
                    frame.dashboard.viewMoved(list.contentY - list.originY + list.height, list.height,
                                              list.contentHeight)
            }
            onContentYChanged: reportView()
            onContentHeightChanged: reportView()
            onHeightChanged: reportView()

            delegate: DashboardGroupCard {
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            }
        }

        DashboardEmptyGroups {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: frame.dashboard.groupCount === 0
        }
    }
}
