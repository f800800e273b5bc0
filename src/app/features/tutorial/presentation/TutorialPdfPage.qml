import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Pdf
import Orvelia

// One page of the tutorial PDF, as large as fits, with a spinner while it is drawn.
Item {
    id: pageItem

    required property int index
    // The document the page belongs to.
    property var pdf: null

    PdfPageImage {
        id: pageImage

        objectName: "tutorialPdfPage"
        anchors.fill: parent
        anchors.margins: 12
        document: pageItem.pdf
        currentFrame: pageItem.index
        fillMode: Image.PreserveAspectFit
        sourceSize.width: Math.max(1, width)
        // Drawn on the UI thread: a page drawn on a loader thread can
        // outlive a document closed meanwhile.
        asynchronous: false
        Accessible.role: Accessible.Graphic
        Accessible.name: "Halaman " + (pageItem.index + 1)
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: pageImage.status === Image.Loading
        running: visible
        Material.accent: AppTheme.colors.primary
    }
}
