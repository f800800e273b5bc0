import QtQuick
import QtQuick.Controls
import Orvelia

// A master-detail layout on a page of a StackView, with a list that keeps
// state of its own and a detail that reports what it shows.
Window {
    id: window

    property var closedResults: []
    readonly property MasterDetailLayout layout: mdl
    readonly property StackView navigator: stack

    width: 700
    height: 500

    MasterDetailController {
        id: sharedController
    }

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: Page {
            MasterDetailLayout {
                id: mdl

                anchors.fill: parent
                controller: sharedController
                onDetailClosed: (result) => window.closedResults = window.closedResults.concat([result])

                master: Component {
                    ListView {
                        id: list

                        required property MasterDetailScope scope

                        objectName: "list"
                        model: 100
                        delegate: ItemDelegate {
                            required property int index
                            width: ListView.view.width
                            height: 40
                            text: "Grup " + index
                        }
                    }
                }

                detail: Component {
                    Label {
                        required property var item
                        required property MasterDetailScope scope

                        objectName: "detail"
                        text: "Detail " + item
                        textFormat: Text.PlainText
                    }
                }

                emptyDetail: Component {
                    Label {
                        objectName: "emptyDetail"
                        text: "Pilih grup untuk melihat detail"
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
}
