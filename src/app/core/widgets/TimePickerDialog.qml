import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The shared 24-hour time picker: a modal dialog with the hour and the
// minute as two fields that take typed digits or the arrow keys (Up/Down
// step around the clock; Tab moves from hour to minute and on to "Simpan"
// and "Batal", which Space presses; Escape cancels).
//
// Open it with `openAt(hour, minute)`; a start outside the clock is brought
// into range. `picked(hour, minute)` reports a confirmed time; a cancelled
// picker reports nothing.
//
//     TimePickerDialog {
//         id: picker
//         helpText: "Jam pengingat bacaan"
//         onPicked: (hour, minute) => card.pickReadingTime(hour, minute)
//     }
//     … onClicked: picker.openAt(card.readingHour, card.readingMinute)
Dialog {
    id: dialog

    // The dialog's title, naming what the time is for.
    property string helpText

    signal picked(int hour, int minute)

    function openAt(hour, minute) {
        time.start(hour, minute)
        open()
    }

    objectName: "timePickerDialog"
    modal: true
    focus: true
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    onOpened: hourBox.contentItem.forceActiveFocus()
    onAccepted: picked(time.hour, time.minute)

    TimePickerState {
        id: time
    }

    header: Label {
        objectName: "timePickerTitle"
        padding: 24
        bottomPadding: 8
        text: dialog.helpText
        textFormat: Text.PlainText
        font: AppTheme.titleFont(20)
        color: AppTheme.colors.onSurface
    }

    component ClockPart: SpinBox {
        id: part

        property string partName

        editable: true
        wrap: true
        font: AppTheme.titleFont(32)
        inputMethodHints: Qt.ImhDigitsOnly
        validator: IntValidator { bottom: part.from; top: part.to }
        textFromValue: (value, locale) => (value < 10 ? "0" : "") + value
        valueFromText: (text, locale) => Math.max(part.from, Math.min(part.to, parseInt(text, 10) || 0))
        Accessible.name: partName
    }

    RowLayout {
        spacing: 12

        ClockPart {
            id: hourBox

            objectName: "timePickerHour"
            partName: "Jam"
            from: 0
            to: 23
            value: time.hour
            onValueModified: time.hour = value
            Layout.alignment: Qt.AlignVCenter
        }

        Label {
            text: ":"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(32)
            color: AppTheme.colors.onSurface
            Accessible.ignored: true
            Layout.alignment: Qt.AlignVCenter
        }

        ClockPart {
            id: minuteBox

            objectName: "timePickerMinute"
            partName: "Menit"
            from: 0
            to: 59
            value: time.minute
            onValueModified: time.minute = value
            Layout.alignment: Qt.AlignVCenter
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: 8
        spacing: 8

        TextButton {
            objectName: "timePickerSave"
            text: "Simpan"
            onClicked: dialog.accept()
        }
        TextButton {
            objectName: "timePickerCancel"
            text: "Batal"
            onClicked: dialog.reject()
        }
    }
}
