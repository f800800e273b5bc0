import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A calendar dialog for one day between `minimumDate` and `maximumDate`,
// with Indonesian month and weekday names. Dates are "yyyy-MM-dd" texts.
//
//     DatePickerDialog {
//         id: picker
//         minimumDate: "2026-01-02"; maximumDate: "2026-02-07"
//         onDatePicked: (isoDate) => chosen = isoDate
//     }
//     picker.openAt(chosen !== "" ? chosen : earliest)
//
// Keyboard: arrows move a day or a week, Page Up / Page Down a month,
// Home / End to the month's first or last day, Enter or Space picks the
// day, Escape cancels. A mouse tap picks at once; "Batal" cancels.
Dialog {
    id: picker

    property string minimumDate: "2020-01-01"
    property string maximumDate: "2100-01-01"
    // The day the keyboard is on; the picked day once confirmed.
    property string focusedDate: ""
    property int shownYear: 2026
    property int shownMonth: 1

    readonly property var cells: {
        const first = IndonesianDates.make(shownYear, shownMonth, 1)
        const lead = IndonesianDates.dayOfWeek(first) - 1
        const days = IndonesianDates.daysInMonth(shownYear, shownMonth)
        const today = IndonesianDates.today()
        const list = []
        for (let i = 0; i < 42; ++i) {
            const iso = IndonesianDates.addDays(first, i - lead)
            list.push({
                iso: iso,
                day: IndonesianDates.day(iso),
                inMonth: i >= lead && i < lead + days,
                enabled: iso >= minimumDate && iso <= maximumDate,
                selected: iso === focusedDate,
                focused: iso === focusedDate && grid.activeFocus,
                today: iso === today
            })
        }
        return list
    }

    // A date was picked (never outside the range).
    signal datePicked(string isoDate)

    function clamp(isoDate) {
        if (isoDate < minimumDate)
            return minimumDate
        if (isoDate > maximumDate)
            return maximumDate
        return isoDate
    }

    function show(isoDate) {
        focusedDate = clamp(isoDate)
        shownYear = IndonesianDates.year(focusedDate)
        shownMonth = IndonesianDates.month(focusedDate)
    }

    // Opens on `isoDate` (brought into the range).
    function openAt(isoDate) {
        show(isoDate !== "" ? isoDate : IndonesianDates.today())
        open()
        grid.forceActiveFocus()
    }

    function moveDays(days) {
        show(IndonesianDates.addDays(focusedDate, days))
    }

    function moveMonths(months) {
        let month = IndonesianDates.month(focusedDate) + months
        let year = IndonesianDates.year(focusedDate)
        while (month < 1) { month += 12; --year }
        while (month > 12) { month -= 12; ++year }
        const day = Math.min(IndonesianDates.day(focusedDate), IndonesianDates.daysInMonth(year, month))
        show(IndonesianDates.make(year, month, day))
    }

    function pick(isoDate) {
        if (isoDate < minimumDate || isoDate > maximumDate)
            return
        focusedDate = isoDate
        datePicked(isoDate)
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 16
    title: "Pilih tanggal"

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    header: Column {
        padding: 24
        bottomPadding: 8
        spacing: 4

        Label {
            text: "Pilih tanggal"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12, Font.Medium)
            color: AppTheme.colors.onSurfaceVariant
        }
        Label {
            objectName: "datePickerHeadline"
            text: IndonesianDates.longDate(picker.focusedDate)
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(22)
            color: AppTheme.colors.onSurface
        }
    }

    Column {
        spacing: 8

        Accessible.role: Accessible.Dialog
        Accessible.name: "Pilih tanggal"

        Row {
            spacing: 4

            Label {
                objectName: "datePickerMonth"
                width: 7 * 40 - 2 * 48 - 8
                height: 48
                leftPadding: 8
                verticalAlignment: Text.AlignVCenter
                text: IndonesianDates.monthName(picker.shownMonth) + " " + picker.shownYear
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14, Font.Bold)
                color: AppTheme.colors.onSurface
            }
            IconButton {
                objectName: "datePickerPreviousMonth"
                iconName: "chevron_left"
                label: "Bulan sebelumnya"
                focusPolicy: Qt.NoFocus
                onClicked: picker.moveMonths(-1)
            }
            IconButton {
                objectName: "datePickerNextMonth"
                iconName: "chevron_right"
                label: "Bulan berikutnya"
                focusPolicy: Qt.NoFocus
                onClicked: picker.moveMonths(1)
            }
        }

        Row {
            Repeater {
                model: 7

                Label {
                    required property int index

                    width: 40
                    horizontalAlignment: Text.AlignHCenter
                    text: IndonesianDates.weekdayName(index + 1)
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
        }

        Grid {
            id: grid

            objectName: "datePickerGrid"
            columns: 7
            focus: true
            activeFocusOnTab: true

            Accessible.role: Accessible.Table
            Accessible.name: "Kalender " + IndonesianDates.monthName(picker.shownMonth) + " " + picker.shownYear

            Keys.onPressed: (event) => {
                switch (event.key) {
                case Qt.Key_Left: picker.moveDays(-1); break
                case Qt.Key_Right: picker.moveDays(1); break
                case Qt.Key_Up: picker.moveDays(-7); break
                case Qt.Key_Down: picker.moveDays(7); break
                case Qt.Key_PageUp: picker.moveMonths(-1); break
                case Qt.Key_PageDown: picker.moveMonths(1); break
                case Qt.Key_Home: picker.show(IndonesianDates.make(picker.shownYear, picker.shownMonth, 1)); break
                case Qt.Key_End:
                    picker.show(IndonesianDates.make(picker.shownYear, picker.shownMonth,
                                                     IndonesianDates.daysInMonth(picker.shownYear, picker.shownMonth)))
                    break
                case Qt.Key_Return:
                case Qt.Key_Enter:
                case Qt.Key_Space: picker.pick(picker.focusedDate); break
                default: return
                }
                event.accepted = true
            }

            Repeater {
                model: picker.cells
                onItemAdded: (index, item) => item.picked.connect(picker.pick)

                DatePickerDay {}
            }
        }
    }

    footer: Item {
        implicitHeight: 52

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            TextButton {
                objectName: "datePickerCancel"
                text: "Batal"
                onClicked: picker.reject()
            }
            TextButton {
                objectName: "datePickerOk"
                text: "OK"
                onClicked: picker.accept()
            }
        }
    }

    onAccepted: datePicked(clamp(focusedDate))
}
