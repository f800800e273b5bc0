import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The filter sheet of the group list: it edits a working copy of the
// filters, taken when it opens; only "TERAPKAN" applies it.
BottomSheet {
    id: sheet

    required property GroupListScreenState groupList

    objectName: "groupFilterSheet"
    accessibleName: "Filter Grup"

    onAboutToShow: groupList.fillDraft(draft)

    GroupFilterDraft {
        id: draft
    }

    DatePickerDialog {
        id: picker

        property string target: ""

        minimumDate: "2020-01-01"
        maximumDate: "2100-01-01"
        onDatePicked: (isoDate) => {
            if (target === "from")
                draft.startFrom = isoDate
            else
                draft.startTo = isoDate
        }
    }

    RowLayout {
        width: parent.width

        Label {
            Layout.fillWidth: true
            text: "Filter Grup"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(18, Font.Bold)
            color: AppTheme.colors.onSurface
        }
        TextButton {
            objectName: "groupFilterReset"
            text: "Reset"
            Material.foreground: AppTheme.colors.error
            onClicked: draft.reset()
        }
    }

    Label {
        visible: sheet.groupList.canChooseScope
        text: "Tampilkan"
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Bold)
        color: AppTheme.colors.onSurfaceVariant
    }
    Flow {
        objectName: "groupFilterScope"
        visible: sheet.groupList.canChooseScope
        width: parent.width
        spacing: 8

        GroupFilterChip {
            objectName: "groupFilterScopeMine"
            text: "Grup Saya"
            selected: draft.scope === "mine"
            onClicked: draft.scope = "mine"
        }
        GroupFilterChip {
            objectName: "groupFilterScopeAll"
            text: "Semua Grup"
            selected: draft.scope === "all"
            onClicked: draft.scope = "all"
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
            objectName: "groupFilterStatusAll"
            text: "Semua"
            selected: draft.status === "all"
            onClicked: draft.status = "all"
        }
        GroupFilterChip {
            objectName: "groupFilterStatusActive"
            text: "Aktif"
            selected: draft.status === "active"
            onClicked: draft.status = "active"
        }
        GroupFilterChip {
            objectName: "groupFilterStatusInactive"
            text: "Tidak Aktif"
            selected: draft.status === "inactive"
            onClicked: draft.status = "inactive"
        }
    }

    Label {
        text: "Jumlah Anggota"
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Bold)
        color: AppTheme.colors.onSurfaceVariant
    }
    Flow {
        width: parent.width
        spacing: 8

        GroupFilterChip {
            text: "Semua"
            selected: draft.memberBucket === MemberCountBucket.All
            onClicked: draft.memberBucket = MemberCountBucket.All
        }
        GroupFilterChip {
            objectName: "groupFilterSmall"
            text: "< 10"
            selected: draft.memberBucket === MemberCountBucket.Small
            onClicked: draft.memberBucket = MemberCountBucket.Small
        }
        GroupFilterChip {
            objectName: "groupFilterMedium"
            text: "10 \u2013 75"
            selected: draft.memberBucket === MemberCountBucket.Medium
            onClicked: draft.memberBucket = MemberCountBucket.Medium
        }
        GroupFilterChip {
            objectName: "groupFilterLarge"
            text: "> 75"
            selected: draft.memberBucket === MemberCountBucket.Large
            onClicked: draft.memberBucket = MemberCountBucket.Large
        }
    }

    Label {
        text: "Periode Tanggal Mulai"
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Bold)
        color: AppTheme.colors.onSurfaceVariant
    }
    RowLayout {
        width: parent.width
        spacing: 8

        GroupDateField {
            objectName: "groupFilterFrom"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            placeholder: "Dari"
            isoDate: draft.startFrom
            clearable: true
            onCleared: draft.startFrom = ""
            onClicked: {
                picker.target = "from"
                picker.openAt(draft.startFrom)
            }
        }
        GroupDateField {
            objectName: "groupFilterTo"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            placeholder: "Sampai"
            isoDate: draft.startTo
            clearable: true
            onCleared: draft.startTo = ""
            onClicked: {
                picker.target = "to"
                picker.openAt(draft.startTo)
            }
        }
    }

    FilledButton {
        objectName: "groupFilterApply"
        width: parent.width
        text: "TERAPKAN"
        onClicked: {
            sheet.groupList.applyFilters(draft)
            sheet.close()
        }
    }
}
