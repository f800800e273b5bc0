import QtQuick
import QtQuick.Controls
import Orvelia

// The chapter as one read-only, selectable text flow. The reader's state
// lays the text out in this element's document; taps go back to it with
// the link and text position under the pointer.
Flickable {
    id: view

    property AlkitabScreenState reader: null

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

    ScrollBar.vertical: ScrollBar {}

    // A new layout of the text starts without a text selection.
    Connections {
        target: view.reader

        function onDocumentChanged() {
            verseText.deselect()
        }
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
        leftPadding: 20
        rightPadding: 20
        topPadding: 8
        bottomPadding: 120
        color: view.reader ? view.reader.fontColor : AppTheme.colors.onSurface
        selectionColor: AppTheme.colors.primary
        selectedTextColor: AppTheme.colors.onPrimary
        activeFocusOnTab: true
        Accessible.name: "Teks pasal"
        Accessible.role: Accessible.StaticText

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
