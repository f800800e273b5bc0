import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// An outlined, tappable date box: a calendar icon and the date in words,
// or the placeholder in a muted colour while no date is set; with
// `clearable`, a clear button while a date is set.
AbstractButton {
    id: field

    property string placeholder
    // Shown while no date is set; the placeholder unless told.
    property string emptyText: placeholder
    // "yyyy-MM-dd", or empty.
    property string isoDate: ""
    property bool clearable: false
    // "5 Jan 2026" instead of the date in full.
    property bool shortFormat: false

    signal cleared()

    implicitHeight: 52
    implicitWidth: 160

    Accessible.role: Accessible.Button
    Accessible.name: placeholder + ": " + (isoDate !== "" ? IndonesianDates.longDate(isoDate) : "belum dipilih")
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: field.visualFocus ? 2 : 1
        border.color: field.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: field.down ? 0.08 : field.hovered ? 0.04 : 0
        }
    }

    contentItem: Item {}

    AppIcon {
        id: calendarIcon

        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "calendar_today"
        size: 20
        color: AppTheme.colors.onSurfaceVariant
    }

    Label {
        objectName: "dateFieldText"
        anchors.left: calendarIcon.right
        anchors.leftMargin: 8
        anchors.right: clearButton.visible ? clearButton.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: field.isoDate === "" ? field.emptyText
                                   : field.shortFormat ? IndonesianDates.shortDate(field.isoDate)
                                                       : IndonesianDates.longDate(field.isoDate)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: AppTheme.bodyFont(14)
        color: field.isoDate !== "" ? AppTheme.colors.onSurface : AppTheme.colors.onSurfaceVariant
    }

    IconButton {
        id: clearButton

        objectName: "dateFieldClear"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        visible: field.clearable && field.isoDate !== ""
        iconName: "clear"
        label: "Hapus " + field.placeholder
        onClicked: field.cleared()
    }
}
