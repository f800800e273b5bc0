import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// One chip of the filters in force, with a close button that asks to remove
// that filter (`removeRequested` with its key). `modelData` carries "key" and
// "label".
Rectangle {
    id: chip

    required property var modelData
    required property int index

    signal removeRequested(string key)

    objectName: "groupSummaryChip:" + modelData.key
    implicitWidth: chipRow.implicitWidth + 12
    implicitHeight: 32
    y: 4
    radius: 8
    color: AppTheme.colors.secondaryContainer

    Row {
        id: chipRow

        anchors.verticalCenter: parent.verticalCenter
        x: 12
        spacing: 0

        Label {
            objectName: "groupSummaryChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.modelData.label
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(13, Font.Medium)
            color: AppTheme.colors.onSecondaryContainer
        }

        IconButton {
            objectName: "groupSummaryChipRemove"
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            iconName: "close"
            iconColor: AppTheme.colors.onSecondaryContainer
            label: "Hapus filter " + chip.modelData.label
            onClicked: chip.removeRequested(chip.modelData.key)
        }
    }
}
