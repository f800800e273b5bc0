import QtQuick

// The buttons at the foot of an administration dialog, at its end.
Item {
    default property alias buttons: row.data

    implicitHeight: row.implicitHeight + 32

    Row {
        id: row

        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
