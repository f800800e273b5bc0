import QtQuick
import QtQuick.Controls
import Orvelia

// The reading menu's cards, reordered by dragging a card's handle (the list
// scrolls when the card nears an edge) or with Ctrl+Up/Ctrl+Down on a
// focused card. Where a dropped card lands is the state's decision.
Item {
    id: root

    required property MenuBacaanPageState menuState

    // The dragged card's index (-1 for none), where the pointer went down
    // (content coordinates) and where it is now (view coordinates).
    property int dragIndex: -1
    property real pressContentY: 0
    property real pointerViewY: 0
    property real dragCentreY: 0
    readonly property real dragOffset: dragIndex < 0 ? 0 : pointerViewY + view.contentY - pressContentY
    // Where the dragged card would be dropped now; -1 while nothing is dragged.
    property int dropIndex: -1

    signal cardMenuRequested(int index, real sceneX, real sceneY)

    // After the cards were made again from the new list.
    function focusCard(index) {
        focusTimer.index = index
        focusTimer.restart()
    }

    function dropIndexNow() {
        if (dragIndex < 0)
            return -1
        const dropY = dragCentreY + dragOffset
        const target = view.indexAt(view.width / 2, dropY)
        const targetItem = target >= 0 ? view.itemAtIndex(target) : null
        return root.menuState.dropIndexAt(target, targetItem ? targetItem.y : 0, targetItem ? targetItem.height : 0,
                                     dropY, view.count)
    }

    function startDrag(index, sceneY) {
        pointerViewY = view.mapFromItem(null, 0, sceneY).y
        pressContentY = pointerViewY + view.contentY
        const item = view.itemAtIndex(index)
        dragCentreY = item ? item.y + item.height / 2 : pressContentY
        dragIndex = index
        dropIndex = dropIndexNow()
    }

    function moveDrag(sceneY) {
        if (dragIndex < 0)
            return
        pointerViewY = view.mapFromItem(null, 0, sceneY).y
        dropIndex = dropIndexNow()
    }

    function endDrag() {
        if (dragIndex < 0)
            return
        const from = dragIndex
        const to = dropIndexNow()
        dragIndex = -1
        dropIndex = -1
        if (to >= 0)
            root.menuState.reorder(from, to)
    }

    Timer {
        id: focusTimer

        property int index: -1

        interval: 0
        onTriggered: {
            if (index < 0 || index >= view.count)
                return
            view.positionViewAtIndex(index, ListView.Contain)
            view.currentIndex = index
            const item = view.itemAtIndex(index)
            if (item)
                item.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    ListView {
        id: view

        objectName: "menuBacaanList"
        anchors.fill: parent
        clip: true
        // The dragged card stays made while the list scrolls under it.
        cacheBuffer: 2000
        model: root.menuState.cards
        leftMargin: 16
        rightMargin: 16
        // The first card's day label stands 8 above its box.
        topMargin: 16
        bottomMargin: 16
        interactive: root.dragIndex < 0
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: MenuBacaanCard {
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin

            // The list's state reaches the card through bindings made here.
            Component.onCompleted: () => {
                measures = Qt.binding(() => root.menuState.measures)
                dragged = Qt.binding(() => root.dragIndex === index)
                dragOffset = Qt.binding(() => dragged ? root.dragOffset : 0)
            }
            onMenuRequested: (sceneX, sceneY) => root.cardMenuRequested(index, sceneX, sceneY)
            onIconRequested: () => root.menuState.pickIcon(index)
            onFocusStep: delta => root.focusCard(index + delta)
            onMoveRequested: delta => root.menuState.moveByKeyboard(index, delta)
            onDragStarted: sceneY => root.startDrag(index, sceneY)
            onDragMoved: sceneY => root.moveDrag(sceneY)
            onDragEnded: () => root.endDrag()
        }

        // Where the dragged card would land.
        Rectangle {
            objectName: "menuBacaanDropMark"
            readonly property Item before: root.dropIndex >= 0 && root.dropIndex < view.count
                                           ? view.itemAtIndex(root.dropIndex) : null
            readonly property Item last: view.count > 0 ? view.itemAtIndex(view.count - 1) : null
            visible: root.dragIndex >= 0 && root.dropIndex >= 0 && root.dropIndex !== root.dragIndex
                     && root.dropIndex !== root.dragIndex + 1 && (before !== null || root.dropIndex === view.count)
            parent: view.contentItem
            x: 0
            width: view.width - view.leftMargin - view.rightMargin
            height: 3
            radius: 1.5
            y: before ? before.y + 2 : last ? last.y + last.height - 6 : 0
            color: AppTheme.colors.primary
        }

        // Scrolls while a dragged card is held near the top or bottom edge.
        Timer {
            interval: 30
            repeat: true
            running: root.dragIndex >= 0 && (root.pointerViewY < 48 || root.pointerViewY > view.height - 48)
            onTriggered: {
                const step = root.pointerViewY < 48 ? -12 : 12
                const top = -view.topMargin
                const bottom = Math.max(top, view.contentHeight + view.bottomMargin - view.height)
                view.contentY = Math.max(top, Math.min(bottom, view.contentY + step))
                root.dropIndex = root.dropIndexNow()
            }
        }
    }
}
