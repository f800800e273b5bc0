import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// A group's recap page: its members, numbered as shown, each with the
// emoji of the readings of their current week, and a search by name. It
// has no app bar of its own: the group detail screen shows it under its
// own. A tap on a member asks for that member's statistics.
Rectangle {
    id: recap

    property string groupId

    // The statistics of a member are asked for: "groupId", "userId" and,
    // when known, "name" and "profilePicture".
    signal memberStatisticsRequested(var properties)

    // A tap on the shown row `row`.
    function openMember(row: int) {
        screenState.openMemberStatistics(row)
    }

    objectName: "groupRecapScreen"
    color: AppTheme.colors.surfaceContainerLow

    GroupRecapScreenState {
        id: screenState

        objectName: "groupRecapScreenState"
        groupId: recap.groupId
        onMemberStatisticsRequested: properties => recap.memberStatisticsRequested(properties)
    }

    BusyIndicator {
        objectName: "recapBusy"
        anchors.centerIn: parent
        running: screenState.busy
        visible: running
        Material.accent: AppTheme.colors.primary
    }

    // The failure replaces the whole page, search field included.
    Column {
        objectName: "recapError"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: !screenState.busy && screenState.errorMessage !== ""
        spacing: 16

        Label {
            objectName: "recapErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screenState.errorMessage
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14)
            color: AppTheme.colors.onSurfaceVariant
        }
        FilledButton {
            objectName: "recapRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Coba Lagi"
            font: AppTheme.bodyFont(14, Font.Bold)
            containerColor: AppTheme.brand.navy
            labelColor: AppTheme.brand.onNavy
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: screenState.reload()
        }
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760
        visible: !screenState.busy && screenState.errorMessage === ""

        ColumnLayout {
            spacing: 8

            TextField {
                id: search

                objectName: "recapSearchField"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                placeholderText: "Cari nama anggota"
                leftPadding: 44
                rightPadding: 44
                font: AppTheme.bodyFont(15)
                Accessible.name: "Cari nama anggota"
                // The query survives reloads: the field keeps it.
                text: screenState.query
                onTextChanged: screenState.query = text

                background: Rectangle {
                    implicitHeight: 52
                    radius: 16
                    color: AppTheme.colors.surfaceContainerHighest
                    border.width: search.activeFocus ? 2 : 0
                    border.color: AppTheme.colors.primary
                }

                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                }

                IconButton {
                    objectName: "recapClearSearch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: screenState.query !== ""
                    iconName: "close"
                    label: "Hapus pencarian"
                    onClicked: search.clear()
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Label {
                    objectName: "recapEmptyText"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    visible: screenState.emptyText !== ""
                    text: screenState.emptyText
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.colors.onSurfaceVariant
                }

                ListView {
                    objectName: "recapMembers"
                    anchors.fill: parent
                    visible: screenState.emptyText === ""
                    clip: true
                    currentIndex: -1
                    keyNavigationEnabled: false
                    bottomMargin: 16
                    model: screenState.rows
                    ScrollBar.vertical: ScrollBar {}

                    // Pull to refresh.
                    onDragEnded: {
                        if (contentY < originY - topMargin - 72)
                            screenState.reload()
                    }

                    delegate: RecapMemberRow {
                        width: ListView.view.width
                        onOpenMemberStatistics: row => recap.openMember(row)
                    }
                }
            }
        }
    }
}
