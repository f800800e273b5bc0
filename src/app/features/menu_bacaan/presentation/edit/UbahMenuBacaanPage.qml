import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Ubah Menu Bacaan Harian": one day of the reading menu, with its icon,
// its menu text and its passage. "Simpan" stores the icon and closes the
// page with true; "Batalkan" and the back arrow close it without an answer.
Page {
    id: page

    // The day's MenuReadingItem.
    property var reading: ({})

    objectName: "ubahMenuBacaanPage"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    UbahMenuBacaanPageState {
        id: form

        reading: page.reading
    }

    IconPickerSheet {
        id: iconSheet

        onPicked: (useDefault, emoji) => form.applyIconPick(useDefault, emoji)
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        Material.background: AppTheme.colors.surface
        Material.elevation: 0

        IconButton {
            id: backButton

            objectName: "ubahMenuBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            label: "Kembali"
            onClicked: form.cancel()
        }
        Label {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * (backButton.width + 8))
            text: "Ubah Menu Bacaan Harian"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.titleFont(20)
            color: AppTheme.displayTextColor
        }
    }

    BusyIndicator {
        objectName: "ubahMenuFirstLoad"
        anchors.centerIn: parent
        running: form.firstLoad
        visible: running
    }

    Label {
        objectName: "ubahMenuError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 600)
        visible: form.errorMessage.length > 0
        text: form.errorMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.error
    }

    Flickable {
        id: scroller

        objectName: "ubahMenuForm"
        anchors.fill: parent
        visible: !form.firstLoad && form.errorMessage.length === 0
        contentHeight: frame.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // A field reached with the keyboard scrolls into view.
        Connections {
            target: page.Window.window

            function onActiveFocusItemChanged() {
                if (scroller.visible)
                    FocusScroller.bringIntoView(scroller, page.Window.activeFocusItem)
            }
        }

        ConstrainedContent {
            id: frame

            y: 24
            width: scroller.width
            maxWidth: 760

            ColumnLayout {
                spacing: 20

                LabeledBox {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: "Ikon"

                    AbstractButton {
                        id: iconButton

                        objectName: "ubahMenuIcon"
                        width: parent.width
                        implicitHeight: iconRow.implicitHeight + 8
                        Accessible.role: Accessible.Button
                        Accessible.name: "Ganti ikon, sekarang " + form.iconShown
                        Accessible.onPressAction: clicked()
                        onClicked: iconSheet.openFor(form.iconShown, form.defaultIcon, form.hasCustomIcon)

                        contentItem: Item {}
                        background: Rectangle {
                            radius: 8
                            color: iconButton.hovered ? AppTheme.colors.surfaceContainerLow : "transparent"

                            FocusRing {
                                shown: iconButton.visualFocus
                                shapeRadius: parent.radius
                            }
                        }

                        Row {
                            id: iconRow

                            anchors.verticalCenter: parent.verticalCenter
                            x: 4
                            spacing: 16

                            Label {
                                objectName: "ubahMenuIconEmoji"
                                anchors.verticalCenter: parent.verticalCenter
                                text: form.iconShown
                                textFormat: Text.PlainText
                                font: AppTheme.emojiFont(40)
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Ketuk untuk mengganti ikon"
                                textFormat: Text.PlainText
                                font: AppTheme.bodyFont(14)
                                color: AppTheme.colors.onSurfaceVariant
                            }
                        }
                    }
                }

                LabeledBox {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: "Menu Bacaan Harian"

                    TextField {
                        objectName: "ubahMenuText"
                        width: parent.width
                        text: form.menuText
                        font: AppTheme.bodyFont(17, Font.Bold)
                        leftPadding: 4
                        rightPadding: 4
                        topPadding: 6
                        bottomPadding: 6
                        Accessible.name: "Menu Bacaan Harian"
                        onTextEdited: form.menuText = text
                        background: Item {}
                    }
                }

                BacaanRangeSelectors {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    heading: "Bacaan mulai dari"
                    side: "mulai"
                    books: form.bookNames
                    bookIndex: form.startBookIndex
                    bookName: form.startBookName
                    chapters: form.startChapters
                    chapterIndex: form.startChapterIndex
                    chapter: form.startChapter
                    verses: form.startVerses
                    verseIndex: form.startVerseIndex
                    verse: form.startVerse
                    onBookChosen: index => form.chooseStartBook(index)
                    onChapterChosen: index => form.chooseStartChapter(index)
                    onVerseChosen: index => form.chooseStartVerse(index)
                }

                BacaanRangeSelectors {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    heading: "Bacaan selesai hingga"
                    side: "selesai"
                    books: form.bookNames
                    bookIndex: form.endBookIndex
                    bookName: form.endBookName
                    chapters: form.endChapters
                    chapterIndex: form.endChapterIndex
                    chapter: form.endChapter
                    verses: form.endVerses
                    verseIndex: form.endVerseIndex
                    verse: form.endVerse
                    onBookChosen: index => form.chooseEndBook(index)
                    onChapterChosen: index => form.chooseEndChapter(index)
                    onVerseChosen: index => form.chooseEndVerse(index)
                }

                OutlinedButton {
                    objectName: "ubahMenuOpen"
                    implicitHeight: 48
                    font: AppTheme.bodyFont(15, Font.Bold)
                    labelColor: AppTheme.colors.onSurface
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 8
                    text: "Buka Bacaan"
                    onClicked: form.openReading()
                }
                FilledButton {
                    objectName: "ubahMenuSave"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: "Simpan"
                    implicitHeight: 48
                    cornerRadius: 12
                    font: AppTheme.bodyFont(15, Font.Bold)
                    containerColor: AppTheme.brand.navy
                    labelColor: AppTheme.brand.onNavy
                    onClicked: form.save()
                }
                OutlinedButton {
                    objectName: "ubahMenuCancel"
                    implicitHeight: 48
                    font: AppTheme.bodyFont(15, Font.Bold)
                    labelColor: AppTheme.colors.onSurface
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: "Batalkan"
                    onClicked: form.cancel()
                }
            }
        }
    }

    // A scripture load under way: the form stays, dimmed, and takes no taps.
    Rectangle {
        objectName: "ubahMenuOverlay"
        anchors.fill: parent
        visible: form.dimmed && form.errorMessage.length === 0
        color: Qt.rgba(AppTheme.colors.scrim.r, AppTheme.colors.scrim.g, AppTheme.colors.scrim.b, 0.1)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }
}
