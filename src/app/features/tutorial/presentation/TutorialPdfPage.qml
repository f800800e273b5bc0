import QtQuick
import Orvelia

// One page of the tutorial PDF, as large as fits.
Item {
    id: pageItem

    required property int index
    // The viewer whose document the page belongs to.
    property TutorialPdfScreenState viewer: null

    TutorialPdfPageItem {
        objectName: "tutorialPdfPage"
        anchors.fill: parent
        anchors.margins: 12
        viewer: pageItem.viewer
        page: pageItem.index
        Accessible.role: Accessible.Graphic
        Accessible.name: "Halaman " + (pageItem.index + 1)
    }
}
