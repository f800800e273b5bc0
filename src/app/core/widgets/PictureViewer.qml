import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A picture on a black page of its own, pushed over the app: fitted to the
// page at first, zoomed with the mouse wheel, a pinch, or the keys "+", "-"
// and "0" (back to fitted), dragged around while zoomed; Escape or the back
// button leaves.
//
//     AppNavigator.push(AppNavigator.pageUrl("core/widgets/PictureViewer.qml"), { source: url })
Page {
    id: viewer

    // The picture's address.
    property string source
    property real zoom: 1
    readonly property real minZoom: 1
    readonly property real maxZoom: 6

    // Zooms to `factor` times the current zoom, keeping the point (px, py)
    // of the view where it is.
    function zoomBy(factor, px, py) {
        const next = Math.max(minZoom, Math.min(maxZoom, zoom * factor))
        if (next === zoom)
            return
        const ratio = next / zoom
        const x = (flick.contentX + px) * ratio - px
        const y = (flick.contentY + py) * ratio - py
        zoom = next
        flick.contentX = Math.max(0, Math.min(x, flick.contentWidth - flick.width))
        flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
    }

    function leave() {
        AppNavigator.pop()
    }

    objectName: "pictureViewer"
    focus: true
    Material.theme: Material.Dark

    Accessible.role: Accessible.Graphic
    Accessible.name: "Gambar"

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) {
            zoomBy(1.25, flick.width / 2, flick.height / 2)
            event.accepted = true
        } else if (event.key === Qt.Key_Minus) {
            zoomBy(0.8, flick.width / 2, flick.height / 2)
            event.accepted = true
        } else if (event.key === Qt.Key_0) {
            zoom = 1
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            leave()
            event.accepted = true
        }
    }

    background: Rectangle {
        color: "black"
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        Material.background: "black"
        Material.elevation: 0

        IconButton {
            objectName: "pictureViewerBack"
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            iconColor: "white"
            focusColor: "white"
            label: "Kembali"
            onClicked: viewer.leave()
        }
    }

    Flickable {
        id: flick

        objectName: "pictureViewerFlick"
        anchors.fill: parent
        clip: true
        contentWidth: width * viewer.zoom
        contentHeight: height * viewer.zoom
        boundsBehavior: Flickable.StopAtBounds
        interactive: viewer.zoom > 1

        Image {
            id: picture

            objectName: "pictureViewerImage"
            width: flick.contentWidth
            height: flick.contentHeight
            source: viewer.source
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            smooth: true
            mipmap: true
        }

        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: (event) => viewer.zoomBy(event.angleDelta.y > 0 ? 1.2 : 1 / 1.2,
                                              point.position.x - flick.contentX, point.position.y - flick.contentY)
        }
    }

    PinchHandler {
        id: pinch

        property real startZoom: 1

        target: null
        onActiveChanged: if (active) startZoom = viewer.zoom
        onActiveScaleChanged: viewer.zoomBy(startZoom * activeScale / viewer.zoom, centroid.position.x, centroid.position.y)
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: picture.status === Image.Loading
        visible: running
    }

    AppIcon {
        objectName: "pictureViewerBroken"
        anchors.centerIn: parent
        visible: picture.status === Image.Error
        name: "broken_image"
        size: 64
        color: "white"
    }
}
