import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Statistik Anggota": how one member keeps up with the readings. The
// header with the member's picture and name, the six overall figures, then
// one card per group with its summary tiles and week calendar. Tiles and
// days open sheets that explain them. Pulling the page down loads again.
Page {
    id: screen

    property string groupId
    property string userId
    property var name: null
    property var profilePicture: null

    readonly property bool tablet: WindowSize.isTablet(Window.width)

    objectName: "memberStatisticsScreen"
    title: "Statistik Anggota"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    MemberStatisticsScreenState {
        id: stats

        groupId: screen.groupId
        userId: screen.userId
        name: screen.name
        profilePicture: screen.profilePicture
    }

    MemberStatisticsStatSheet {
        id: statSheet
    }

    MemberStatisticsDaySheet {
        id: daySheet
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        Material.background: AppTheme.colors.surface
        Material.foreground: AppTheme.colors.primary
        Material.elevation: 0

        IconButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            iconColor: AppTheme.colors.primary
            label: "Kembali"
            onClicked: AppNavigator.pop()
        }

        Label {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 120)
            text: screen.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.titleFont(22)
            color: AppTheme.colors.primary
        }
    }

    BusyIndicator {
        objectName: "busyIndicator"
        anchors.centerIn: parent
        running: stats.loading
        visible: running
        Material.accent: AppTheme.colors.primary
    }

    Column {
        objectName: "errorView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !stats.loading && stats.errorMessage !== ""
        spacing: 12

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: 48
            color: AppTheme.colors.error
        }

        Label {
            objectName: "errorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: stats.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.colors.onSurface
        }

        Button {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Coba Lagi"
            Material.background: AppTheme.brand.navy
            Material.foreground: AppTheme.brand.onNavy
            Accessible.onPressAction: stats.reload()
            Keys.onReturnPressed: stats.reload()
            Keys.onEnterPressed: stats.reload()
            onClicked: stats.reload()
        }
    }

    Flickable {
        id: page

        readonly property real sidePadding: screen.tablet ? stats.tabletSidePadding(width) : 16
        readonly property real innerWidth: Math.max(0, width - 2 * sidePadding)

        objectName: "statisticsPage"
        anchors.fill: parent
        visible: !stats.loading && stats.showsStatistics
        contentHeight: content.height
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        // Pull to refresh.
        onDragEnded: {
            if (contentY < -72)
                stats.reload()
        }

        Column {
            id: content

            x: page.sidePadding
            width: page.innerWidth
            topPadding: screen.tablet ? 24 : 20
            bottomPadding: 32
            spacing: 16

            RowLayout {
                width: parent.width
                spacing: 16

                Rectangle {
                    objectName: "avatar"
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 64
                    radius: 32
                    color: stats.avatarUrl !== "" ? AppTheme.colors.surfaceContainerHighest : AppTheme.brand.navy
                    clip: true

                    Label {
                        objectName: "avatarLetter"
                        anchors.centerIn: parent
                        visible: stats.avatarUrl === ""
                        text: stats.avatarLetter
                        textFormat: Text.PlainText
                        font.pixelSize: 32 * 0.9
                        color: AppTheme.brand.onNavy
                    }

                    Image {
                        objectName: "avatarPicture"
                        anchors.fill: parent
                        visible: stats.avatarUrl !== ""
                        source: stats.avatarUrl
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Label {
                        objectName: "memberName"
                        Layout.fillWidth: true
                        text: stats.displayName
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppTheme.titleFont(20)
                        color: AppTheme.colors.primary
                    }

                    Label {
                        objectName: "headerLine"
                        Layout.fillWidth: true
                        text: stats.headerLine
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }
            }

            // Phone: one bordered panel of six rows.
            Rectangle {
                objectName: "overallPanel"
                visible: !screen.tablet
                width: parent.width
                height: visible ? figureRows.implicitHeight + 24 : 0
                radius: 12
                color: AppTheme.colors.surface
                border.width: 1
                border.color: AppTheme.colors.outlineVariant

                Column {
                    id: figureRows

                    x: 16
                    y: 12
                    width: parent.width - 32
                    spacing: 10

                    Repeater {
                        model: screen.tablet ? [] : stats.overallFigures
                        delegate: MemberStatisticsFigureRow {
                            width: parent ? parent.width : 0
                        }
                    }
                }
            }

            // Tablet: tiles, three or two to a line.
            Flow {
                id: overallTiles

                readonly property int columns: stats.overallColumns(width)

                objectName: "overallTiles"
                visible: screen.tablet
                width: parent.width
                spacing: 12

                Repeater {
                    model: screen.tablet ? stats.overallFigures : []
                    delegate: MemberStatisticsOverallTile {}
                    onItemAdded: (index, item) => {
                        item.width = Qt.binding(() => (overallTiles.width - 12 * (overallTiles.columns - 1))
                                                      / overallTiles.columns)
                    }
                }
            }

            Flow {
                id: cards

                // Two columns on a tablet with room for them, else one.
                readonly property int columns: screen.tablet && width >= 900 ? 2 : 1

                objectName: "groupCards"
                width: parent.width
                spacing: 12

                Repeater {
                    model: stats.groups
                    delegate: MemberStatisticsGroupCard {}
                    onItemAdded: (index, item) => {
                        item.width = Qt.binding(() => (cards.width - 12 * (cards.columns - 1)) / cards.columns)
                        item.tablet = Qt.binding(() => screen.tablet)
                        item.tileActivated.connect(tile => {
                            statSheet.tile = tile
                            statSheet.open()
                        })
                        item.dayActivated.connect((group, week, day) => {
                            daySheet.detail = stats.dayDetail(group, week, day)
                            daySheet.open()
                        })
                    }
                }
            }
        }
    }
}
