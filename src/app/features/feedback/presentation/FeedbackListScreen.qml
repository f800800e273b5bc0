import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The feedback threads ("Kritik & Saran"), the destination "/feedback":
// the list with search and filters, and the chosen thread beside it on wide
// windows or as a page of its own on narrow ones.
AdaptiveScaffold {
    id: screen

    objectName: "feedbackListScreen"
    currentRoute: "/feedback"
    title: "Kritik & Saran"
    backgroundColor: AppTheme.colors.surfaceContainerLow

    MasterDetailController {
        id: selection
    }

    FeedbackListScreenState {
        id: feedbackList

        selection: selection
    }

    MasterDetailLayout {
        id: layout

        objectName: "feedbackMasterDetail"
        anchors.fill: parent
        controller: selection
        master: paneComponent
        masterProperties: ({ feedbackList: feedbackList })
        detail: detailComponent
        emptyDetail: emptyComponent

        onDetailClosed: feedbackList.reload()
    }

    Component {
        id: paneComponent

        FeedbackListPane {}
    }

    Component {
        id: detailComponent

        FeedbackDetailScreen {}
    }

    Component {
        id: emptyComponent

        Label {
            objectName: "feedbackEmptyDetail"
            text: "Pilih masukan untuk melihat detail"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14)
            color: AppTheme.colors.onSurfaceVariant
        }
    }
}
