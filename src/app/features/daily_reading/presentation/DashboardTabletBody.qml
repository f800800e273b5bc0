import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// The dashboard from 600 wide: one page that scrolls as a whole, with the
// welcome panel, the invitations and the groups in a grid of up to three
// columns (three from 1000 of width, two from 600). The grid holds the
// cards the dashboard shows, which grow as the page is scrolled.
TabletPage {
    id: frame

    required property DashboardScreenState dashboard

    objectName: "dashboardTabletBody"
    pageWidth: PageWidth.Wide

    // Further cards are made as the page nears its end.
    function reportView() {
        if (frame.dashboard)
            frame.dashboard.viewMoved(frame.contentY + frame.height, frame.height, frame.contentHeight)
    }
    onContentYChanged: reportView()
    onContentHeightChanged: reportView()
    onHeightChanged: reportView()

    Rectangle {
        objectName: "dashboardWelcome"
        width: parent.width
        implicitHeight: welcome.implicitHeight + 40
        radius: 16
        color: AppTheme.brand.navy

        RowLayout {
            id: welcome

            x: 24
            y: 20
            width: parent.width - 48
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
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
                    text: frame.dashboard.userName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: AppTheme.titleFont(26)
                    color: AppTheme.brand.onNavy
                }
            }

            AppIcon {
                name: "phone"
                size: 18
                color: AppTheme.brand.onNavy
            }
            Label {
                objectName: "dashboardUserPhone"
                text: frame.dashboard.userPhone
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(15)
                color: AppTheme.brand.onNavy
            }
        }
    }

    Item {
        width: parent.width
        height: 16
    }

    PendingInvitationList {
        width: parent.width
        dashboard: frame.dashboard
    }

    Label {
        objectName: "dashboardGroupsHeading"
        width: parent.width
        bottomPadding: 12
        text: "Grup OVL Anda"
        textFormat: Text.PlainText
        font: AppTheme.titleFont(20)
        color: AppTheme.displayTextColor
    }

    ResponsiveGrid {
        objectName: "dashboardGroupGrid"
        width: parent.width
        visible: frame.dashboard.groupCount > 0
        spacing: 12
        threeColumnWidth: 1000

        // Hidden so that it takes no tile of its own; its cards are shown.
        Repeater {
            visible: false
            model: frame.dashboard.groups

            DashboardGroupCard {}
        }
    }

    DashboardEmptyGroups {
        width: parent.width
        visible: frame.dashboard.groupCount === 0
    }

    // Room below the last cards for the help button.
    Item {
        width: parent.width
        height: 88
    }
}
