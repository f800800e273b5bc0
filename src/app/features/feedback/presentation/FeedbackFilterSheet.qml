import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The filter sheet of the feedback list: it edits a working copy of the
// filters, taken when it opens; only "TERAPKAN" applies it.
BottomSheet {
    id: sheet

    required property FeedbackListScreenState feedbackList

    objectName: "feedbackFilterSheet"
    accessibleName: "Filter Kritik & Saran"

    onAboutToShow: feedbackList.fillDraft(draft)

    FeedbackFilterDraft {
        id: draft
    }

    DatePickerDialog {
        id: picker

        property string target: ""

        minimumDate: "2024-01-01"
        maximumDate: "2100-01-01"
        onDatePicked: (isoDate) => {
            if (target === "from")
                draft.from = isoDate
            else
                draft.to = isoDate
        }
    }

    RowLayout {
        width: parent.width

        Label {
            Layout.fillWidth: true
            text: "Filter Kritik & Saran"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(18, Font.Bold)
            color: AppTheme.colors.onSurface
        }
        TextButton {
            objectName: "feedbackFilterReset"
            text: "Reset"
            Material.foreground: AppTheme.colors.error
            onClicked: draft.reset()
        }
    }

    Label {
        visible: sheet.feedbackList.isAdmin
        text: "Tampilkan"
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Bold)
        color: AppTheme.colors.onSurfaceVariant
    }
    Flow {
        objectName: "feedbackFilterScope"
        visible: sheet.feedbackList.isAdmin
        width: parent.width
        spacing: 8

        GroupFilterChip {
            objectName: "feedbackFilterScopeAll"
            text: "Semua"
            selected: draft.scope === "all"
            onClicked: draft.scope = "all"
        }
        GroupFilterChip {
            objectName: "feedbackFilterScopeMine"
            text: "Milik Saya"
            selected: draft.scope === "mine"
            onClicked: draft.scope = "mine"
        }
    }

    Label {
        text: "Status"
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Bold)
        color: AppTheme.colors.onSurfaceVariant
    }
    Flow {
        width: parent.width
        spacing: 8

        GroupFilterChip {
            objectName: "feedbackFilterStatusAll"
            text: "Semua"
            selected: draft.status === "all"
            onClicked: draft.status = "all"
        }
        GroupFilterChip {
            objectName: "feedbackFilterStatusOpen"
            text: "Terbuka"
            selected: draft.status === "open"
            onClicked: draft.status = "open"
        }
        GroupFilterChip {
            objectName: "feedbackFilterStatusClosed"
            text: "Ditutup"
            selected: draft.status === "closed"
            onClicked: draft.status = "closed"
        }
    }

    Label {
        text: "Tanggapan Admin"
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Bold)
        color: AppTheme.colors.onSurfaceVariant
    }
    Flow {
        width: parent.width
        spacing: 8

        GroupFilterChip {
            objectName: "feedbackFilterReplyAll"
            text: "Semua"
            selected: draft.reply === "all"
            onClicked: draft.reply = "all"
        }
        GroupFilterChip {
            objectName: "feedbackFilterReplied"
            text: "Sudah Ditanggapi"
            selected: draft.reply === "replied"
            onClicked: draft.reply = "replied"
        }
        GroupFilterChip {
            objectName: "feedbackFilterWaiting"
            text: "Belum Ditanggapi"
            selected: draft.reply === "waiting"
            onClicked: draft.reply = "waiting"
        }
    }

    Label {
        text: "Periode Tanggal Dikirim"
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Bold)
        color: AppTheme.colors.onSurfaceVariant
    }
    RowLayout {
        width: parent.width
        spacing: 8

        GroupDateField {
            objectName: "feedbackFilterFrom"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            placeholder: "Dari"
            isoDate: draft.from
            clearable: true
            shortFormat: true
            onCleared: draft.from = ""
            onClicked: {
                picker.target = "from"
                picker.openAt(draft.from)
            }
        }
        GroupDateField {
            objectName: "feedbackFilterTo"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            placeholder: "Sampai"
            isoDate: draft.to
            clearable: true
            shortFormat: true
            onCleared: draft.to = ""
            onClicked: {
                picker.target = "to"
                picker.openAt(draft.to)
            }
        }
    }

    FilledButton {
        objectName: "feedbackFilterApply"
        width: parent.width
        text: "TERAPKAN"
        onClicked: {
            sheet.feedbackList.applyFilters(draft)
            sheet.close()
        }
    }
}
