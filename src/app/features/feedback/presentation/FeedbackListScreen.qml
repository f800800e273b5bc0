import QtQuick
import Orvelia

// The feedback threads, the destination "/feedback": threads and their
// conversation side by side on wide windows.
AdaptiveScaffold {
    objectName: "feedbackListScreen"
    currentRoute: "/feedback"
    title: "Kritik & Saran"

    MasterDetailLayout {
        objectName: "feedbackMasterDetail"
        anchors.fill: parent
    }
}
