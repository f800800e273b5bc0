import QtQuick
import Orvelia

// A list and the detail of its selected item side by side when the layout
// is at least 781 wide (list 360, a divider, the detail), the list alone
// otherwise; then a selection opens the detail as a page of its own on the
// nearest StackView. The list is made once and keeps its state (scroll
// position, loaded data) across the change of mode.
//
// `master`'s root declares `required property MasterDetailScope scope` and
// calls `scope.select(item)`; `detail`'s root declares
// `required property var item` and `required property MasterDetailScope scope`
// (whose `isTwoPane` is false inside a detail page of its own, where
// `scope.closeDetail(result)` closes the page). `masterProperties` are
// handed to the list when it is made (the screen's state object, say),
// since a component cannot reach the screen's ids.
Item {
    id: layout

    property Component master: null
    // Initial properties of the list besides `scope`.
    property var masterProperties: ({})
    property Component detail: null
    // Shown centred in the detail pane while nothing is selected.
    property Component emptyDetail: null
    property MasterDetailController controller: null
    // A floating action button over the list pane.
    property Component fab: null

    readonly property MasterDetailScope scope: logic
    readonly property Item masterItem: masterPane.built
    readonly property Item detailItem: detailPane.built

    // Each closing of a detail page opened by the layout, with its result.
    signal detailClosed(var result)

    MasterDetailScope {
        id: logic

        layoutItem: layout
        controller: layout.controller
        detail: layout.detail
        availableWidth: layout.width
        windowWidth: layout.Window.width

        onDetailClosed: (result) => layout.detailClosed(result)
        onSelectedChanged: detailPane.rebuild()
        onGeometryChanged: detailPane.rebuild()
    }

    Item {
        id: masterPane

        property Item built: null

        function rebuild() {
            if (built)
                built.destroy()
            built = layout.master ? layout.master.createObject(masterPane,
                                                               Object.assign({ scope: logic }, layout.masterProperties))
                                  : null
            if (built)
                built.anchors.fill = masterPane
        }

        objectName: "masterPane"
        width: logic.isTwoPane ? logic.listWidth : layout.width
        height: layout.height
        clip: true

        Loader {
            z: 1
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            sourceComponent: layout.fab
        }
    }

    Rectangle {
        objectName: "masterDetailDivider"
        visible: logic.isTwoPane && !logic.splitAtHinge
        x: logic.listWidth
        width: logic.gapWidth
        height: layout.height
        color: AppTheme.colors.outlineVariant
    }

    Item {
        id: detailPane

        property Item built: null
        property var builtFor

        function rebuild() {
            const wanted = logic.isTwoPane && logic.hasSelection && layout.detail !== null
            if (built && (!wanted || builtFor !== logic.selected)) {
                built.visible = false
                built.destroy()
                built = null
            }
            if (wanted && !built) {
                builtFor = logic.selected
                built = layout.detail.createObject(detailPane, { item: logic.selected, scope: logic })
                if (built)
                    built.anchors.fill = detailPane
            }
        }

        objectName: "detailPane"
        visible: logic.isTwoPane
        x: logic.listWidth + logic.gapWidth
        width: logic.detailWidth
        height: layout.height
        clip: true

        Loader {
            anchors.centerIn: parent
            active: logic.isTwoPane && !logic.hasSelection
            sourceComponent: layout.emptyDetail
        }
    }

    Component.onCompleted: {
        masterPane.rebuild()
        detailPane.rebuild()
    }
}
