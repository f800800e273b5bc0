import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One group on four pages in an endless horizontal page view: readings,
// settings, recap and chat. The app bar's title (name and day number)
// leads to the settings, its three tabs to the recap, the chat and the
// readings, each the shorter way round. Shown beside the group list on
// wide windows (no back button) or as a page of its own.
Page {
    id: detail

    // The group's id: from the group list's selection, or given directly.
    property var item
    property MasterDetailScope scope: null
    property string groupId: item !== undefined && item !== null ? String(item) : ""
    readonly property bool embedded: scope !== null && scope.isTwoPane
    readonly property GroupDetailScreenState screenState: groupDetail

    // The user left the group from the settings page while the screen
    // stands beside the group list.
    signal groupLeft()

    function goToTab(tab) {
        if (!pager.visible)
            return
        const target = groupDetail.targetPage(pager.currentIndex, tab)
        if (target !== pager.currentIndex)
            pager.currentIndex = target
    }

    function close() {
        if (detail.scope !== null)
            detail.scope.closeDetail()
        else
            AppNavigator.pop()
    }

    objectName: "groupDetailScreen"
    // Escape and Alt+Left go back as the back button does, where it is shown.
    AppShortcuts.onBackRequested: {
        if (!detail.embedded)
            detail.close()
    }
    // The page's name for assistive technology: the group's.
    title: groupDetail.title
    Accessible.name: title

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    GroupDetailScreenState {
        id: groupDetail

        groupId: detail.groupId
        embedded: detail.embedded

        onLeftGroup: {
            if (detail.embedded)
                detail.groupLeft()
        }
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        Material.background: AppTheme.colors.surface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: detail.embedded ? 8 : 0
            anchors.rightMargin: 8
            spacing: 0

            IconButton {
                objectName: "groupDetailBack"
                visible: !detail.embedded
                iconName: "arrow_back"
                label: "Kembali"
                onClicked: detail.close()
            }

            AbstractButton {
                id: titleButton

                objectName: "groupDetailTitle"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !groupDetail.loading
                leftPadding: 8
                rightPadding: 8
                Accessible.role: Accessible.Button
                Accessible.name: groupDetail.title + (groupDetail.dayLabel !== "" ? ", " + groupDetail.dayLabel : "")
                                 + ", pengaturan grup"
                Accessible.onPressAction: clicked()
                onClicked: detail.goToTab(2)

                // The name and the day stand in the middle of the bar's height.
                topPadding: Math.max(0, (height - implicitContentHeight) / 2)
                bottomPadding: topPadding
                contentItem: Column {
                    objectName: "groupDetailTitleText"
                    spacing: 0

                    Label {
                        objectName: "groupDetailName"
                        width: parent.width
                        text: groupDetail.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: AppTheme.titleFontFamily
                        font.pixelSize: 20
                        font.bold: true
                        font.underline: groupDetail.currentTab === 2
                        color: AppTheme.displayTextColor
                    }
                    Label {
                        objectName: "groupDetailDay"
                        visible: text !== ""
                        text: groupDetail.dayLabel
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }

                background: Rectangle {
                    radius: 8
                    color: AppTheme.colors.onSurface
                    opacity: titleButton.down ? 0.12 : titleButton.hovered ? 0.06 : 0

                    FocusRing {
                        shown: titleButton.visualFocus
                        shapeRadius: parent.radius
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                visible: groupDetail.loading
            }

            GroupHeaderTab {
                objectName: "recapTab"
                visible: !groupDetail.loading
                iconName: "checklist"
                label: "Rekap"
                active: groupDetail.currentTab === 3
                badgeColor: "transparent"
                count: 0
                onClicked: detail.goToTab(3)
            }
            GroupHeaderTab {
                objectName: "chatTab"
                visible: !groupDetail.loading
                iconName: "chat"
                label: "Chat"
                active: groupDetail.currentTab === 1
                badgeColor: AppTheme.colors.error
                count: groupDetail.unreadChatCount
                onClicked: detail.goToTab(1)
            }
            GroupHeaderTab {
                objectName: "readingsTab"
                visible: !groupDetail.loading
                iconName: "menu_book"
                label: "Bacaan"
                active: groupDetail.currentTab === 0
                badgeColor: AppTheme.successColor
                count: groupDetail.unopenedReadingsCount
                onClicked: detail.goToTab(0)
            }
        }
    }

    BusyIndicator {
        objectName: "groupDetailBusy"
        anchors.centerIn: parent
        running: groupDetail.loading
        visible: running
    }

    ListView {
        id: pager

        objectName: "groupDetailPager"
        anchors.fill: parent
        visible: !groupDetail.loading
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 300
        highlightMoveVelocity: -1
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        cacheBuffer: 0
        clip: true
        model: groupDetail.pages
        currentIndex: groupDetail.initialPage

        // Never narrower than a pixel: before the pager has its size, pages
        // of no width would all fit in it and every one would be made. While
        // the screen closes, its pages outlive the pager for a moment and
        // have no view to measure.
        // A page is shown only while some of it is in the view (during a
        // swipe, the two it passes between): the pages made beside the shown
        // one take no focus from the Tab key and no key presses.
        delegate: GroupDetailPage {
            width: Math.max(1, ListView.view ? ListView.view.width : 0)
            height: ListView.view ? ListView.view.height : 0
            visible: ListView.view !== null && x + width > ListView.view.contentX + 0.5
                     && x < ListView.view.contentX + ListView.view.width - 0.5
        }

        onCurrentIndexChanged: groupDetail.onPageChanged(currentIndex)
        Component.onCompleted: positionViewAtIndex(currentIndex, ListView.Beginning)
    }
}
