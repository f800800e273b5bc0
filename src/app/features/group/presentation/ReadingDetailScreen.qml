pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The page of one reading of a group, opened from its readings page: the
// prologues (or the introduction's text), the verses and the attendance.
// Every decision is the state's; the page lays it out.
Page {
    id: page

    property var reading: ({})
    // "title" is the page's own.
    property string dateText
    property string groupId
    property bool overdue: false
    property string emoji
    property bool hasLeft: false

    objectName: "readingDetailScreen"
    // Escape and Alt+Left go back as the back button does.
    AppShortcuts.onBackRequested: AppNavigator.pop()

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    ReadingDetailScreenState {
        id: readingState

        reading: page.reading
        title: page.title
        groupId: page.groupId
        overdue: page.overdue
        emoji: page.emoji
        hasLeft: page.hasLeft

        onConfirmationRequested: confirmDialog.open()
        onCatchUpRequested: catchUpSheet.open()
        onReadFirstRequested: readFirstDialog.open()
    }

    header: Column {
        ToolBar {
            width: parent.width
            Material.background: AppTheme.colors.surface
            Material.elevation: 0

            RowLayout {
                anchors.fill: parent
                spacing: 4

                IconButton {
                    objectName: "readingDetailBack"
                    iconName: "arrow_back"
                    label: "Kembali"
                    onClicked: AppNavigator.pop()
                }
                Label {
                    objectName: "readingDetailTitle"
                    Layout.fillWidth: true
                    text: page.title + page.dateText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.titleFont(18)
                    color: AppTheme.displayTextColor
                }
            }
        }

        TabBar {
            id: tabs

            objectName: "readingDetailTabs"
            width: parent.width
            currentIndex: readingState.currentTab
            Material.background: AppTheme.colors.surface

            Repeater {
                model: readingState.tabTitles

                TabButton {
                    id: tabButton

                    required property string modelData
                    required property int index
                    readonly property bool isVerseTab: readingState.hasVerseTab && index === 1

                    width: implicitWidth
                    Accessible.name: modelData
                    Accessible.onPressAction: readingState.currentTab = index
                    onClicked: readingState.currentTab = index

                    // Inside the tab: the bar clips what stands outside it.
                    FocusRing {
                        shown: tabButton.visualFocus
                        gap: -4
                        shapeRadius: 4
                    }

                    contentItem: RowLayout {
                        spacing: 2

                        Label {
                            text: tabButton.modelData
                            textFormat: Text.PlainText
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: AppTheme.bodyFont(14, Font.Medium)
                            color: tabButton.checked ? AppTheme.colors.primary : AppTheme.colors.onSurfaceVariant
                        }
                        IconButton {
                            objectName: "verseTabMenu"
                            visible: tabButton.isVerseTab
                            iconName: "more_vert"
                            label: "Menu"
                            implicitWidth: visible ? 32 : 0
                            implicitHeight: 32
                            // Below its tab, wherever the pointer is (Space or Enter open it too).
                            onClicked: verseMenu.popup(tabButton, 0, tabButton.height)
                        }
                    }
                }
            }
        }
    }

    Menu {
        id: verseMenu

        objectName: "verseTabMenuPopup"

        IconMenuItem {
            objectName: "verseMenuArchive"
            iconName: "archive"
            iconColor: AppTheme.colors.primary
            text: "Arsip"
            onTriggered: readingState.openArchive()
        }
        IconMenuItem {
            objectName: "verseMenuSettings"
            iconName: "settings"
            iconColor: AppTheme.colors.primary
            text: "Pengaturan"
            onTriggered: settingsDialog.open()
        }
    }

    ReaderSettingsDialog {
        id: settingsDialog
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: readingState.pageOfTab(tabs.currentIndex)

        // Prolog
        Item {
            Label {
                objectName: "noPrologue"
                anchors.centerIn: parent
                visible: readingState.prologueTexts.length === 0
                text: "Tidak ada prolog untuk hari ini."
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(15)
                color: AppTheme.colors.onSurfaceVariant
            }

            ListView {
                id: prologueList

                objectName: "prologueList"
                anchors.fill: parent
                visible: readingState.prologueTexts.length > 0
                clip: true
                spacing: 12
                topMargin: 16
                bottomMargin: 16
                model: readingState.prologueTexts
                activeFocusOnTab: true

                delegate: Pane {
                    id: card

                    required property string modelData
                    required property int index

                    x: 16
                    width: ListView.view.width - 32
                    padding: 16
                    // The list hands the Tab key's focus to its current card.
                    Accessible.role: Accessible.Pane
                    Accessible.name: "Prolog " + (card.index + 1)
                    background: Rectangle {
                        radius: 12
                        color: AppTheme.colors.surfaceContainerLow
                        border.color: AppTheme.colors.outlineVariant

                        FocusRing {
                            shown: card.visualFocus
                            shapeRadius: 12
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 8

                        Label {
                            visible: readingState.prologueTexts.length > 1
                            text: "Prolog " + (card.index + 1)
                            textFormat: Text.PlainText
                            font: AppTheme.titleFont(16)
                            color: AppTheme.colors.primary
                        }
                        Rectangle {
                            visible: readingState.prologueTexts.length > 1
                            width: parent.width
                            height: 1
                            color: AppTheme.colors.outlineVariant
                        }
                        PrologueText {
                            objectName: "prologueText"
                            width: parent.width
                            html: card.modelData
                            font.family: ReaderSettingsNotifier.fontFamily
                            font.pixelSize: ReaderSettingsNotifier.fontSize
                        }
                    }
                }
            }
        }

        // The verses; a reading without a verse tab never shows this page.
        VerseView {
            objectName: "readingVerses"
            verses: readingState.verses
            bookNames: readingState.bookNames
            loading: readingState.isLoadingVerses
            errorText: readingState.verseError
        }

        // Absen
        Flickable {
            contentHeight: Math.max(height, absenColumn.implicitHeight + 48)
            clip: true

            ColumnLayout {
                id: absenColumn

                readonly property bool attended: readingState.isAttended

                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                spacing: 12

                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    size: 72
                    name: absenColumn.attended ? "check_circle"
                                               : (readingState.hasLeft ? "logout" : "notifications_active")
                    color: absenColumn.attended ? AppTheme.successColor
                                                : (readingState.hasLeft ? AppTheme.colors.onSurfaceVariant : AppTheme.colors.primary)
                }
                Label {
                    objectName: "absenTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font: AppTheme.titleFont(20)
                    color: AppTheme.colors.onSurface
                    text: readingState.hasLeft ? (absenColumn.attended ? "Sudah Absen" : "Anda Sudah Keluar dari Grup")
                                        : (absenColumn.attended ? "Terima Kasih!" : "Sudah Selesai Membaca?")
                }
                Label {
                    objectName: "absenText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.colors.onSurfaceVariant
                    text: readingState.hasLeft
                          ? (absenColumn.attended
                             ? "Anda telah menyelesaikan bacaan ini pada " + readingState.attendedAtText + ", sebelum keluar dari grup."
                             : "Karena Anda sudah keluar dari grup ini, Anda tidak bisa lagi memberitahu anggota grup. Bacaan tetap bisa Anda baca sebagai renungan pribadi.")
                          : (absenColumn.attended
                             ? "Grup Anda telah diberitahu bahwa Anda telah menyelesaikan bacaan ini pada " + readingState.attendedAtText + "."
                             : "Beritahu anggota grup lainnya bahwa Anda telah menyelesaikan bacaan hari ini untuk saling menyemangati.")
                }
                FilledButton {
                    id: notifyButton

                    objectName: "notifyGroupButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    visible: !readingState.hasLeft && !absenColumn.attended
                    enabled: !readingState.isSubmitting
                    text: readingState.isSubmitting ? "" : "Beritahu Grup"
                    Accessible.name: "Beritahu Grup"
                    containerColor: AppTheme.brand.navy
                    labelColor: AppTheme.brand.onNavy
                    onClicked: readingState.notifyGroup()

                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        visible: readingState.isSubmitting
                        running: visible
                    }
                }
            }
        }
    }

    Dialog {
        id: confirmDialog

        objectName: "attendanceConfirmDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(AppTheme.dialogMaxWidth, Math.max(AppTheme.dialogMinWidth, page.width - 48))
        modal: true
        title: "Konfirmasi"

        Label {
            width: confirmDialog.availableWidth
            text: "Apakah Anda yakin sudah selesai membaca dan ingin memberitahu grup serta menyimpan absen?"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.colors.onSurfaceVariant
        }

        footer: DialogButtonBox {
            TextButton {
                objectName: "confirmCancel"
                text: "Batal"
                onClicked: confirmDialog.close()
            }
            TextButton {
                objectName: "confirmYes"
                text: "Ya, Beritahu Grup"
                onClicked: {
                    confirmDialog.close()
                    readingState.confirmNotify()
                }
            }
        }
    }

    Dialog {
        id: readFirstDialog

        objectName: "readFirstDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(AppTheme.dialogMaxWidth, Math.max(AppTheme.dialogMinWidth, page.width - 48))
        modal: true
        title: "Baca berurutan"
        onClosed: readingState.readFirstClosed()

        ColumnLayout {
            width: readFirstDialog.availableWidth
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: "Absen hanya bisa dilakukan untuk maksimal 3 bacaan sekaligus. Silakan baca terlebih dahulu:"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.colors.onSurfaceVariant
            }
            RowLayout {
                spacing: 12

                Label {
                    text: readingState.readFirstItem.icon || ""
                    textFormat: Text.PlainText
                    font.pixelSize: 28
                }
                Label {
                    objectName: "readFirstName"
                    Layout.fillWidth: true
                    text: (readingState.readFirstItem.name || "")
                          + (readingState.readFirstItem.introduction ? "" : " (" + (readingState.readFirstItem.label || "") + ")")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(15, Font.Bold)
                    color: AppTheme.colors.onSurface
                }
            }
        }

        footer: DialogButtonBox {
            TextButton {
                objectName: "readFirstOpen"
                text: "Buka Bacaan"
                onClicked: readFirstDialog.close()
            }
        }
    }

    CatchUpSheet {
        id: catchUpSheet

        screenState: readingState
    }
}
