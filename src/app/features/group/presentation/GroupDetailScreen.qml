import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A group's detail, shown beside the group list or as a page of its own.
// For now it carries the group's name.
Page {
    id: detail

    // The group's id, as the list selected it.
    required property var item
    required property MasterDetailScope scope
    readonly property bool embedded: scope !== null && scope.isTwoPane

    objectName: "groupDetailScreen"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    GroupDetailScreenState {
        id: groupDetail

        groupId: String(detail.item)
    }

    header: ToolBar {
        Material.background: AppTheme.colors.surface
        Material.elevation: 0

        Row {
            anchors.fill: parent
            spacing: 4

            IconButton {
                objectName: "groupDetailBack"
                visible: !detail.embedded
                iconName: "arrow_back"
                label: "Kembali"
                onClicked: detail.scope.closeDetail()
            }

            Label {
                objectName: "groupDetailTitle"
                width: parent.width - 64
                height: parent.height
                leftPadding: detail.embedded ? 16 : 0
                verticalAlignment: Text.AlignVCenter
                text: groupDetail.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.titleFont(20)
                color: AppTheme.displayTextColor
            }
        }
    }

    Label {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: groupDetail.errorMessage !== ""
        text: groupDetail.errorMessage
        textFormat: Text.PlainText
        color: AppTheme.colors.error
    }
}
