import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Pengaturan Membaca": reading mode, font size, family and colour. The
// working values are copied from the settings in force each time it opens
// and written back only by "Simpan".
Dialog {
    id: dialog

    property ReaderSettingsDialogState working: null

    objectName: "readerSettingsDialog"
    anchors.centerIn: Overlay.overlay
    width: Math.min(AppTheme.dialogMaxWidth, (parent ? parent.width : 400) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 600) - 32)
    modal: true
    Material.background: AppTheme.colors.surface

    onAboutToShow: {
        if (working)
            working.destroy()
        working = workingState.createObject(dialog)
    }

    Component {
        id: workingState

        ReaderSettingsDialogState {}
    }

    header: RowLayout {
        spacing: 8

        Label {
            Layout.leftMargin: 24
            Layout.topMargin: 16
            Layout.fillWidth: true
            text: "Pengaturan Membaca"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(20)
            color: AppTheme.colors.primary
        }
        IconButton {
            objectName: "settingsCloseButton"
            Layout.topMargin: 8
            Layout.rightMargin: 8
            iconName: "close"
            label: "Tutup tanpa menyimpan"
            onClicked: dialog.reject()
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: dialog.availableWidth
            spacing: 12

            Label {
                text: "Mode Tampilan"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14, Font.Bold)
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                Button {
                    objectName: "modeParagraph"
                    Layout.fillWidth: true
                    text: "Paragraf"
                    checkable: true
                    checked: dialog.working !== null && dialog.working.readingMode === "paragraph"
                    highlighted: checked
                    Accessible.onPressAction: clicked()
                    onClicked: dialog.working.readingMode = "paragraph"
                }
                Button {
                    objectName: "modeList"
                    Layout.fillWidth: true
                    text: "List Ayat"
                    checkable: true
                    checked: dialog.working !== null && dialog.working.readingMode === "list"
                    highlighted: checked
                    Accessible.onPressAction: clicked()
                    onClicked: dialog.working.readingMode = "list"
                }
            }

            RowLayout {
                Layout.fillWidth: true

                Label {
                    Layout.fillWidth: true
                    text: "Ukuran Huruf"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14, Font.Bold)
                }
                Label {
                    text: dialog.working ? dialog.working.fontSizeLabel : ""
                    textFormat: Text.PlainText
                }
            }
            Slider {
                objectName: "settingsFontSize"
                Layout.fillWidth: true
                from: 12
                to: 32
                stepSize: 1
                snapMode: Slider.SnapAlways
                value: dialog.working ? dialog.working.fontSize : 16
                Accessible.name: "Ukuran huruf"
                onMoved: dialog.working.fontSize = value
            }

            Label {
                text: "Jenis Huruf (Font)"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14, Font.Bold)
            }
            ComboBox {
                objectName: "settingsFontFamily"
                Layout.fillWidth: true
                model: dialog.working ? dialog.working.fontFamilies : []
                currentIndex: dialog.working ? find(dialog.working.fontFamily) : -1
                Accessible.name: "Jenis huruf"
                onActivated: index => dialog.working.fontFamily = dialog.working.fontFamilies[index]
            }

            Label {
                text: "Warna Teks"
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14, Font.Bold)
            }
            RowLayout {
                Layout.fillWidth: true

                Repeater {
                    model: dialog.working ? dialog.working.colorSwatches : []

                    delegate: TextColorSwatch {
                        Layout.fillWidth: true
                    }

                    onItemAdded: (index, item) => {
                        item.current = Qt.binding(() => dialog.working !== null
                                                  && Qt.colorEqual(dialog.working.fontColor, item.modelData))
                        item.chosen.connect(colour => dialog.working.fontColor = colour)
                    }
                }
            }
        }
    }

    footer: RowLayout {
        spacing: 8

        TextButton {
            objectName: "settingsReset"
            Layout.leftMargin: 16
            Layout.bottomMargin: 8
            text: "Reset"
            font.bold: true
            Material.foreground: AppTheme.colors.error
            onClicked: dialog.working.reset()
        }
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "settingsCancel"
            Layout.bottomMargin: 8
            text: "Batal"
            onClicked: dialog.reject()
        }
        TextButton {
            objectName: "settingsSave"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: "Simpan"
            onClicked: {
                dialog.working.save()
                dialog.accept()
            }
        }
    }
}
