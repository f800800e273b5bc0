import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The sheet that collects a new group's name, description and start date.
// Every opening starts empty; "Buat Grup" hands the values to the state,
// which refuses a missing name or date (the sheet stays open) or starts
// the creation (the sheet closes).
BottomSheet {
    id: sheet

    required property GroupListScreenState groupList
    // The range the start date may be picked from ("yyyy-MM-dd").
    property string earliest: ""
    property string latest: ""
    property string chosen: ""

    // Opens the sheet afresh for this range.
    function openFor(first, last) {
        earliest = first
        latest = last
        chosen = ""
        nameField.text = ""
        descriptionField.text = ""
        open()
        nameField.forceActiveFocus()
    }

    objectName: "createGroupSheet"
    accessibleName: "Buat Grup OVL Baru"

    DatePickerDialog {
        id: picker

        minimumDate: sheet.earliest
        maximumDate: sheet.latest
        onDatePicked: (isoDate) => sheet.chosen = isoDate
    }

    Label {
        text: "Buat Grup OVL Baru"
        textFormat: Text.PlainText
        font: AppTheme.titleFont(20)
        color: AppTheme.displayTextColor
    }

    TextField {
        id: nameField

        objectName: "createGroupName"
        width: parent.width
        placeholderText: "Nama Grup"
        Accessible.name: "Nama Grup"
    }

    TextArea {
        id: descriptionField

        objectName: "createGroupDescription"
        width: parent.width
        placeholderText: "Deskripsi Grup"
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        Accessible.name: "Deskripsi Grup"
        // At most three lines tall; longer text scrolls inside.
        height: Math.min(implicitHeight, 3 * font.pixelSize * 1.5 + topPadding + bottomPadding)
        KeyNavigation.priority: KeyNavigation.BeforeItem
        KeyNavigation.tab: dateField
    }

    Label {
        text: "Tanggal Mulai Baca"
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Bold)
        color: AppTheme.colors.onSurfaceVariant
    }

    GroupDateField {
        id: dateField

        objectName: "createGroupDate"
        width: parent.width
        placeholder: "Tanggal Mulai Baca"
        emptyText: "Pilih tanggal (wajib)"
        isoDate: sheet.chosen
        Accessible.name: "Tanggal Mulai Baca: " + (sheet.chosen !== "" ? IndonesianDates.longDate(sheet.chosen)
                                                                        : "Pilih tanggal (wajib)")
        onClicked: picker.openAt(sheet.chosen !== "" ? sheet.chosen : sheet.earliest)
    }

    Label {
        width: parent.width
        text: "Tanggal dimulainya bacaan menu pertama (Matius 1-3). Waktu dari hari ini sampai tanggal ini dipakai untuk mengumpulkan orang agar bergabung, lalu mulai membaca bersama-sama di tanggal ini."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 5
        elide: Text.ElideRight
        font: AppTheme.bodyFont(12)
        color: AppTheme.colors.onSurfaceVariant
    }

    FilledButton {
        objectName: "createGroupSubmit"
        width: parent.width
        text: "Buat Grup"
        onClicked: {
            if (sheet.groupList.submitCreate(nameField.text, descriptionField.text, sheet.chosen))
                sheet.close()
        }
    }

    TextButton {
        objectName: "createGroupCancel"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Batal"
        onClicked: sheet.close()
    }
}
