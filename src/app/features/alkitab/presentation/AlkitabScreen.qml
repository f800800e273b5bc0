import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The scripture reader, the destination "/alkitab": version, book and
// chapter choosers, the chapter as one text flow (paragraphs or a list of
// verses), chapter steps, the selection bar, and the book and tabletop
// splits of a folding display. Ctrl+F opens verse search.
AdaptiveScaffold {
    id: screen

    objectName: "alkitabScreen"
    currentRoute: "/alkitab"
    title: readerState.title
    // A lower bar with a smaller title on a cover screen.
    appBarHeight: readerState.cover ? 44 : 64
    titleSize: readerState.cover ? 17 : 22
    actions: [
        IconButton {
            id: menuButton

            objectName: "readerMenuButton"
            iconName: "more_vert"
            iconColor: AppTheme.colors.primary
            label: "Menu Alkitab"
            onClicked: readerMenu.popup(menuButton, 0, menuButton.height)
        }
    ]
    bottomBar: readerState.cover && readerState.posture !== "tabletop" ? coverBar : null

    AppShortcuts.onSearchRequested: readerState.openSearch()
    Component.onCompleted: forceActiveFocus()

    AlkitabScreenState {
        id: readerState

        windowWidth: screen.Window.width
        windowHeight: screen.Window.height

        onScrollRequested: (index, animated) => textView.scrollToItem(index, animated)
        onReferenceRequested: verse => referenceDialog.show(verse)
    }

    Menu {
        id: readerMenu

        objectName: "readerMenu"

        IconMenuItem {
            objectName: "menuArchive"
            iconName: "bookmarks"
            iconColor: AppTheme.colors.primary
            text: "Arsip"
            onTriggered: readerState.openArchive()
        }
        IconMenuItem {
            objectName: "menuSearch"
            iconName: "search"
            iconColor: AppTheme.colors.primary
            text: "Pencarian Ayat"
            onTriggered: readerState.openSearch()
        }
        IconMenuItem {
            objectName: "menuSettings"
            iconName: "settings"
            iconColor: AppTheme.colors.primary
            text: "Pengaturan"
            onTriggered: settingsDialog.open()
        }
    }

    ReaderSettingsDialog {
        id: settingsDialog
    }

    ReferenceDialog {
        id: referenceDialog

        textFamily: readerState.referenceFontFamily

        function show(verse) {
            place = readerState.referencePlace(verse)
            referenceText = readerState.referenceText(verse)
            open()
        }
    }

    // Cover screen: the chapter steps below the body.
    Pane {
        id: coverBar

        objectName: "coverBottomBar"
        visible: readerState.cover && readerState.posture !== "tabletop"
        padding: 0
        Material.background: AppTheme.colors.surface

        RowLayout {
            anchors.fill: parent
            spacing: 0

            TextButton {
                objectName: "coverPreviousButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "‹ Pasal sebelumnya"
                enabled: readerState.hasPrevious
                onClicked: readerState.previousChapter()
            }
            TextButton {
                objectName: "coverNextButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Pasal berikutnya ›"
                enabled: readerState.hasNext
                onClicked: readerState.nextChapter()
            }
        }
    }

    Item {
        id: body

        objectName: "readerBody"
        anchors.fill: parent

        readonly property var book: readerState.posture === "book" ? readerState.bookSplit(width) : null
        readonly property var tabletop: readerState.posture === "tabletop" ? readerState.tabletopSplit(height) : null

        function measure() {
            if (readerState.posture === "flat" || width <= 0)
                return
            const origin = mapToItem(null, 0, 0)
            readerState.setBodyOrigin(origin.x, origin.y)
        }

        onWidthChanged: measureTimer.restart()
        onHeightChanged: measureTimer.restart()

        // Measured once the frame is laid out.
        Timer {
            id: measureTimer

            interval: 0
            onTriggered: body.measure()
        }
        Connections {
            target: readerState
            function onLayoutChanged() { measureTimer.restart() }
        }

        BookPanel {
            objectName: "bookPanel"
            visible: body.book !== null && body.book.panelWidth > 0
            width: body.book ? body.book.panelWidth : 0
            height: body.height
            bookNames: readerState.bookNames
            bookIndex: readerState.bookIndex
            chapters: readerState.chapters
            chapterIndex: readerState.chapterIndex
            onBookChosen: index => readerState.chooseBook(index)
            onChapterChosen: index => readerState.chooseChapter(index)
        }

        Rectangle {
            objectName: "bookDivider"
            visible: body.book !== null && body.book.divider
            x: body.book ? body.book.panelWidth : 0
            width: 1
            height: body.height
            color: AppTheme.colors.outlineVariant
        }

        // The reader keeps its identity (and scroll position) in every arrangement.
        ColumnLayout {
            id: readerPane

            objectName: "readerPane"
            x: body.book ? body.book.readerX : 0
            y: 0
            width: body.width - x
            height: body.tabletop ? body.tabletop.readerHeight : body.height
            spacing: 0

            ReaderHeader {
                Layout.fillWidth: true
                z: 1
                typeNames: readerState.typeNames
                typeIndex: readerState.typeIndex
                bookNames: readerState.bookNames
                bookIndex: readerState.bookIndex
                chapterLabels: readerState.chapterLabels
                chapterIndex: readerState.chapterIndex
                onTypeChosen: index => readerState.chooseType(index)
                onBookChosen: index => readerState.chooseBook(index)
                onChapterChosen: index => readerState.chooseChapter(index)
                onShowVerses: readerState.showVerses()
            }

            Item {
                id: contentArea

                objectName: "contentArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true

                BusyIndicator {
                    objectName: "listsLoading"
                    anchors.centerIn: parent
                    visible: readerState.contentState === "lists"
                    running: visible
                    Material.accent: AppTheme.colors.primary
                }

                Column {
                    objectName: "versesLoading"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 16
                    visible: readerState.contentState === "verses"

                    BusyIndicator {
                        anchors.horizontalCenter: parent.horizontalCenter
                        running: parent.visible
                        Material.accent: AppTheme.colors.primary
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Sedang memuat teks kitab suci..."
                        textFormat: Text.PlainText
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }

                Column {
                    objectName: "readerError"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 12
                    visible: readerState.contentState === "error"

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "error_outline"
                        size: 48
                        color: AppTheme.colors.error
                    }
                    Label {
                        objectName: "readerErrorText"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: readerState.errorText
                        textFormat: Text.PlainText
                        color: AppTheme.colors.error
                    }
                }

                Column {
                    objectName: "readerEmpty"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 480)
                    spacing: 12
                    visible: readerState.contentState === "empty"

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "menu_book"
                        outlined: true
                        size: 80
                        color: Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.3)
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Silakan Pilih Pasal Alkitab"
                        textFormat: Text.PlainText
                        font: AppTheme.titleFont(20)
                        color: AppTheme.colors.primary
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Pilih versi, kitab, dan pasal di dropdown atas, lalu klik tombol panah kanan ➔ untuk memuat teks."
                        textFormat: Text.PlainText
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }

                VerseTextView {
                    id: textView

                    objectName: "verseFlow"
                    anchors.fill: parent
                    visible: readerState.contentState === "text"
                    reader: readerState
                    bottomInset: selectionBar.visible ? selectionBar.height + 2 * selectionBar.anchors.margins : 0
                }

                // Chapter steps while nothing is selected.
                ChapterStepButton {
                    objectName: "floatingPreviousButton"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 12
                    visible: readerState.floatingButtonsShown && readerState.hasPrevious
                    iconName: "arrow_back"
                    label: "Pasal sebelumnya"
                    onClicked: readerState.previousChapter()
                }
                ChapterStepButton {
                    objectName: "floatingNextButton"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 12
                    visible: readerState.floatingButtonsShown && readerState.hasNext
                    iconName: "arrow_forward"
                    label: "Pasal berikutnya"
                    onClicked: readerState.nextChapter()
                }

                SelectionBar {
                    id: selectionBar

                    // Whether the keyboard is on one of the bar's buttons.
                    function holdsFocus() {
                        for (let item = screen.Window.activeFocusItem; item; item = item.parent) {
                            if (item === selectionBar)
                                return true
                        }
                        return false
                    }

                    objectName: "selectionBar"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    visible: readerState.selectedVerses.length > 0
                    reference: readerState.selectionReference
                    palette: readerState.palette
                    onCloseRequested: readerState.clearSelection()
                    onCopyRequested: readerState.copySelection()
                    onShareRequested: readerState.shareSelection()
                    onNoteRequested: readerState.writeNote()
                    onEraseRequested: readerState.eraseHighlight()
                    onColorChosen: index => readerState.highlight(index)
                    // A bar that goes away with the keyboard on it hands it to the text.
                    onVisibleChanged: {
                        if (!visible && holdsFocus())
                            textView.focusText()
                    }
                }
            }
        }

        ReaderControls {
            objectName: "tabletopControls"
            visible: body.tabletop !== null
            y: body.tabletop ? body.tabletop.controlsY : 0
            width: body.width
            height: Math.max(0, body.height - y)
            hasPrevious: readerState.hasPrevious
            hasNext: readerState.hasNext
            fontSize: readerState.fontSliderValue
            fontSizeLabel: readerState.fontSizeLabel
            onPreviousRequested: readerState.previousChapter()
            onNextRequested: readerState.nextChapter()
            onNotesRequested: readerState.openArchive()
            onMenuRequested: control => readerMenu.popup(control, 0, control.height)
            onFontSizeMoved: size => readerState.setFontSize(size)
        }
    }
}
