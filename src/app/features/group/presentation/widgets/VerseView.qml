import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A reading's verses as one read-only text flow, paragraphs or a list as the
// reader settings say, with the selection bar floating over the bottom
// while verses are selected. The text is laid out and the selection kept by
// the view's state; taps and keys go back to it.
Item {
    id: view

    // The verse records (from C++, or as the service sends them).
    property alias verses: viewState.verses
    // Book id (as text) to book name.
    property alias bookNames: viewState.bookNames
    property alias loading: viewState.loading
    property alias errorText: viewState.errorText
    property alias verseState: viewState
    property alias flickable: flow

    // Brings the keyboard's verse into view and marks it.
    function showFocusVerse() {
        underlines.lines = viewState.selectionUnderlines()
        const band = viewState.verseBounds(viewState.focusIndex)
        if (viewState.focusIndex < 0 || band.height <= 0) {
            focusMark.height = 0
            return
        }
        focusMark.y = band.y + verseText.topPadding - 4
        focusMark.height = band.height + 8
        const top = focusMark.y - 8
        const bottom = focusMark.y + focusMark.height + 8
        if (top < flow.contentY)
            flow.contentY = Math.max(0, top)
        else if (bottom > flow.contentY + flow.height - (bar.visible ? bar.height + 16 : 0))
            flow.contentY = Math.min(Math.max(0, flow.contentHeight - flow.height),
                                     bottom - flow.height + (bar.visible ? bar.height + 16 : 0))
    }

    VerseViewState {
        id: viewState

        onDocumentChanged: focusRefresh.restart()
        onFocusChanged: focusRefresh.restart()
    }

    // The mark is placed again once the text has been laid out anew.
    Timer {
        id: focusRefresh

        interval: 0
        onTriggered: view.showFocusVerse()
    }

    BusyIndicator {
        objectName: "verseLoading"
        anchors.centerIn: parent
        visible: viewState.contentState === "loading"
        running: visible
    }

    Label {
        objectName: "verseMessage"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 40)
        visible: viewState.contentState === "error" || viewState.contentState === "empty"
        text: viewState.contentState === "error" ? viewState.errorText : "Tidak ada ayat untuk bacaan ini."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: viewState.contentState === "error" ? AppTheme.colors.error : AppTheme.colors.onSurfaceVariant
        font: AppTheme.bodyFont(15)
    }

    Flickable {
        id: flow

        objectName: "verseFlow"
        anchors.fill: parent
        visible: viewState.contentState === "text"
        contentWidth: width
        contentHeight: verseText.height
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        ScrollBar.vertical: ScrollBar {}

        // The wheel moves the text itself, at once: a flick the wheel
        // started would still hold the view when the next tap comes.
        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                flow.contentY = viewState.wheelScrolled(flow.contentY, flow.contentHeight, flow.height,
                                                        event.angleDelta.y, event.pixelDelta.y)
                event.accepted = true
            }
        }

        TextEdit {
            id: verseText

            objectName: "verseText"
            width: flow.width
            readOnly: true
            selectByMouse: false
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            leftPadding: 20
            rightPadding: 20
            topPadding: 8
            bottomPadding: 120
            color: viewState.fontColor
            activeFocusOnTab: true
            Accessible.role: Accessible.StaticText
            Accessible.name: viewState.focusLabel.length > 0 ? viewState.focusLabel : "Ayat bacaan"
            Accessible.description: "Panah atas dan bawah berpindah ayat; Spasi atau Enter memilih ayat; Escape membatalkan pilihan."

            onWidthChanged: focusRefresh.restart()
            onActiveFocusChanged: {
                if (activeFocus && viewState.focusIndex < 0)
                    viewState.moveFocus(0)
            }

            Keys.onPressed: event => {
                if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                    viewState.moveFocus(event.key === Qt.Key_Down ? 1 : -1)
                    event.accepted = true
                } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    viewState.toggleFocus()
                    event.accepted = true
                } else if (event.key === Qt.Key_Escape && viewState.selectedVerses.length > 0) {
                    viewState.clearSelection()
                    event.accepted = true
                }
            }

            Component.onCompleted: viewState.attachDocument(textDocument)

            DashedUnderlines {
                id: underlines

                x: verseText.leftPadding
                y: verseText.topPadding
            }

            // The keyboard's verse, while the text has focus.
            Rectangle {
                id: focusMark

                objectName: "focusVerseMark"
                x: verseText.leftPadding - 8
                width: verseText.width - verseText.leftPadding - verseText.rightPadding + 16
                height: 0
                radius: 6
                color: "transparent"
                border.width: 2
                border.color: AppTheme.colors.primary
                visible: verseText.activeFocus && height > 0
                Accessible.ignored: true
            }

            TapHandler {
                onTapped: eventPoint => viewState.tapAt(eventPoint.position.x - verseText.leftPadding,
                                                        eventPoint.position.y - verseText.topPadding)
            }

            HoverHandler {
                id: hover

                cursorShape: viewState.listMode
                             || viewState.linkAt(hover.point.position.x - verseText.leftPadding,
                                                 hover.point.position.y - verseText.topPadding).length > 0
                             ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
    }

    SelectionBar {
        id: bar

        objectName: "verseSelectionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        visible: viewState.selectedVerses.length > 0 && viewState.contentState === "text"
        reference: viewState.selectionReference
        palette: viewState.palette
        onCloseRequested: viewState.clearSelection()
        onCopyRequested: viewState.copySelection()
        onShareRequested: viewState.shareSelection()
        onNoteRequested: viewState.writeNote()
        onEraseRequested: viewState.eraseHighlight()
        onColorChosen: index => viewState.highlight(index)
    }
}
