import QtQuick
import QtQuick.Controls
import Orvelia

// The chapter as one read-only, selectable text flow. The reader's state
// lays the text out in this element's document; taps go back to it with
// the link and text position under the pointer.
Flickable {
    id: view

    required property AlkitabScreenState reader

    function scrollToItem(index, animated) {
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

    onContentYChanged: reader.viewportMoved(contentY - verseText.topPadding, height)
    onVisibleChanged: reader.setViewAttached(visible)
    Component.onCompleted: reader.setViewAttached(visible)

    ScrollBar.vertical: ScrollBar {}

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
        color: view.reader.fontColor
        selectionColor: Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.3)
        selectedTextColor: AppTheme.colors.onSurface
        activeFocusOnTab: true
        Accessible.name: "Teks pasal"
        Accessible.role: Accessible.StaticText

        Component.onCompleted: view.reader.attachDocument(textDocument)

        // Positions in the document: the text element's padding taken off.
        TapHandler {
            onTapped: eventPoint => view.reader.tapAt(eventPoint.position.x - verseText.leftPadding,
                                                      eventPoint.position.y - verseText.topPadding)
        }

        HoverHandler {
            id: hover

            cursorShape: view.reader.listMode
                         || view.reader.linkAt(hover.point.position.x - verseText.leftPadding,
                                               hover.point.position.y - verseText.topPadding).length > 0
                         ? Qt.PointingHandCursor : Qt.IBeamCursor
        }
    }
}
