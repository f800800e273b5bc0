import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The page that shows one item's detail when its master-detail layout has
// room for one pane only. The layout opens and removes it.
Page {
    id: page

    property MasterDetailScope scope: null
    property var item
    property Component detail: null
    // What the page closes with; handed to the layout's `detailClosed`.
    property var result

    objectName: "masterDetailPage"

    StackView.onRemoved: {
        if (page.scope)
            page.scope.detailPageRemoved(page, page.result)
    }

    Item {
        id: holder

        anchors.fill: parent
    }

    Component.onCompleted: {
        const content = page.detail ? page.detail.createObject(holder, { item: page.item, scope: page.scope }) : null
        if (content)
            content.anchors.fill = holder
    }
}
