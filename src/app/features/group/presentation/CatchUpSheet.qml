pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The catch-up sheet of an attendance: the earlier unattended readings and
// the current one, each with a switch (opened) or "Buka Menu" (not opened
// yet). "Beritahu Grup" shows only while every switch is on. The state
// holds the switches and hears how the sheet closed.
BottomSheet {
    id: sheet

    property ReadingDetailScreenState screenState
    // How the sheet is being closed: confirmed, or the row to open (-1: none).
    property bool confirmed: false
    property int openRow: -1

    objectName: "catchUpSheet"
    accessibleName: "Sudah membaca semua ini?"

    onAboutToShow: {
        confirmed = false
        openRow = -1
    }
    onClosed: {
        if (screenState)
            screenState.answerCatchUp(confirmed, openRow)
    }

    Label {
        width: parent.width
        text: "Sudah membaca semua ini?"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.titleFont(20)
        color: AppTheme.colors.onSurface
    }
    Label {
        width: parent.width
        text: "Masih ada bacaan sebelumnya yang belum diabsen. Buka bacaan yang belum dibuka, lalu tandai semua yang sudah Anda baca."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.bodyFont(13)
        color: AppTheme.colors.onSurfaceVariant
    }

    Repeater {
        model: sheet.screenState ? sheet.screenState.catchUpItems : []

        RowLayout {
            id: row

            required property var modelData
            required property int index

            width: parent ? parent.width : 0
            spacing: 12

            Label {
                text: row.modelData.icon
                textFormat: Text.PlainText
                font.pixelSize: 28
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    Layout.fillWidth: true
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(15, Font.Bold)
                    color: AppTheme.colors.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    visible: !row.modelData.introduction
                    text: row.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
            Switch {
                id: readSwitch

                objectName: "catchUpSwitch" + row.index
                visible: row.modelData.hasOpened
                checked: sheet.screenState ? sheet.screenState.catchUpChecked[row.index] === true : false
                Accessible.name: "Sudah dibaca: " + row.modelData.name
                onToggled: sheet.screenState.setCatchUpChecked(row.index, readSwitch.checked)
            }
            OutlinedButton {
                id: openButton

                objectName: "catchUpOpen" + row.index
                visible: !row.modelData.hasOpened
                text: "Buka Menu"
                Accessible.name: "Buka Menu " + row.modelData.name
                Accessible.onPressAction: openButton.clicked()
                onClicked: {
                    sheet.openRow = row.index
                    sheet.close()
                }
            }
        }
    }

    FilledButton {
        objectName: "catchUpConfirm"
        width: parent.width
        visible: sheet.screenState ? sheet.screenState.catchUpAllChecked : false
        text: "Beritahu Grup"
        containerColor: AppTheme.brand.navy
        labelColor: AppTheme.brand.onNavy
        onClicked: {
            sheet.confirmed = true
            sheet.close()
        }
    }
}
