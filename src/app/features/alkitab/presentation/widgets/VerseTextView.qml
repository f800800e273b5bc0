import QtQuick
import QtQuick.Controls
import Orvelia

// The chapter as one read-only, selectable text flow. The reader's state
// lays the text out in this element's document; taps go back to it with
// the link and text position under the pointer.
Flickable {
    id: view

    property AlkitabScreenState reader: null
    // The height at the bottom that something floats over (the selection
    // bar): the keyboard's verse is kept above it.
    property real bottomInset: 0

    // Gives the keyboard to the text.
    function focusText() {
        verseText.forceActiveFocus()
    }

    // Brings the keyboard's verse into view and marks it; the selected
    // verses' underlines follow the text's layout.
    function showFocusVerse() {
        underlines.lines = reader ? reader.selectionUnderlines() : []
        if (!reader || reader.focusVerse.length === 0) {
            focusMark.height = 0
            return
        }
        const band = reader.verseBounds(reader.focusVerse)
        focusMark.y = band.y + verseText.topPadding - 4
        focusMark.height = band.height > 0 ? band.height + 8 : 0
        if (focusMark.height === 0)
            return
        const top = focusMark.y - 8
        const bottom = focusMark.y + focusMark.height + 8
        scroller.stop()
        if (top < contentY)
            contentY = Math.max(0, top)
        else if (bottom > contentY + height - bottomInset)
            contentY = Math.min(Math.max(0, contentHeight - height), bottom - height + bottomInset)
    }

    function scrollToItem(index, animated) {
        if (!reader)
            return
        const top = index <= 0 ? 0 : reader.itemTop(index) + verseText.topPadding
        const target = Math.max(0, Math.min(top, contentHeight - height))
        scroller.stop()
        if (animated) {
            scroller.to = target
            scroller.start()
        } else {
            contentY = target
        }
    }

    contentWidth: width
    contentHeight: verseText.height
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    onContentYChanged: {
        if (reader)
            reader.viewportMoved(contentY - verseText.topPadding, height)
    }

    onBottomInsetChanged: focusRefresh.restart()

    // The wheel moves the text itself, at once: a flick the wheel started
    // would still hold the view when the next tap comes and swallow it.
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => {
            if (!view.reader)
                return
            scroller.stop()
            view.contentY = view.reader.wheelScrolled(view.contentY, view.contentHeight, view.height,
                                                      event.angleDelta.y, event.pixelDelta.y)
            event.accepted = true
        }
    }

    ScrollBar.vertical: ScrollBar {}

    // A new layout of the text starts without a text selection.
    Connections {
        target: view.reader

        function onDocumentChanged() {
            verseText.deselect()
            focusRefresh.restart()
        }

        function onFocusVerseChanged() {
            view.showFocusVerse()
        }
    }

    // The mark is placed again once the text has been laid out anew.
    Timer {
        id: focusRefresh

        interval: 0
        onTriggered: view.showFocusVerse()
    }

    NumberAnimation {
        id: scroller

        target: view
        property: "contentY"
        duration: 500
        easing.type: Easing.InOutQuad
    }

    TextEdit {
        id: verseText

        objectName: "verseText"
        width: view.width
        readOnly: true
        selectByMouse: true
        persistentSelection: false
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        // A comfortable column of text, centred in a wide view.
        leftPadding: view.reader ? view.reader.textSideSpace(width, view.reader.fontSize) : 20
        rightPadding: leftPadding
        topPadding: 8
        bottomPadding: 120
        color: view.reader ? view.reader.fontColor : AppTheme.colors.onSurface
        selectionColor: AppTheme.colors.primary
        selectedTextColor: AppTheme.colors.onPrimary
        activeFocusOnTab: true
        Accessible.name: view.reader && view.reader.focusVerseLabel.length > 0
                         ? view.reader.focusVerseLabel : "Teks pasal"
        Accessible.description: "Panah atas dan bawah berpindah ayat; Spasi atau Enter memilih ayat."
        Accessible.role: Accessible.StaticText

        onWidthChanged: focusRefresh.restart()

        // The keyboard walks the verses and selects them as a tap does.
        Keys.onPressed: event => {
            if (!view.reader)
                return
            if (event.matches(StandardKey.Copy)) {
                view.reader.copyText(verseText.selectionStart, verseText.selectionEnd)
                event.accepted = true
            } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                view.reader.moveFocusVerse(event.key === Qt.Key_Down ? 1 : -1)
                event.accepted = true
            } else if ((event.key === Qt.Key_Space || event.key === Qt.Key_Return
                        || event.key === Qt.Key_Enter) && view.reader.focusVerse.length > 0) {
                view.reader.toggleFocusVerse()
                event.accepted = true
            } else if (event.key === Qt.Key_Escape && view.reader.selectedVerses.length > 0) {
                view.reader.clearSelection()
                event.accepted = true
            }
        }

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

        Component.onCompleted: {
            if (view.reader)
                view.reader.attachDocument(textDocument)
        }

        // Positions in the document: the text element's padding taken off.
        // A tap is a verse's selection, never a text selection (a double
        // or triple click would otherwise mark a word or a whole verse).
        TapHandler {
            onTapped: eventPoint => {
                if (!view.reader)
                    return
                view.reader.tapAt(eventPoint.position.x - verseText.leftPadding,
                                  eventPoint.position.y - verseText.topPadding)
                Qt.callLater(verseText.deselect)
            }
        }

        HoverHandler {
            id: hover

            cursorShape: view.reader && (view.reader.listMode
                         || view.reader.linkAt(hover.point.position.x - verseText.leftPadding,
                                               hover.point.position.y - verseText.topPadding).length > 0)
                         ? Qt.PointingHandCursor : Qt.IBeamCursor
        }
    }
}
