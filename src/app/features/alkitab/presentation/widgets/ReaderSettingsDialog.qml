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
            // Two segments; the selected one on the secondary container, its
            // text and icon in the colour made for that fill in either theme.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 40
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: AppTheme.colors.outline

                Row {
                    anchors.fill: parent

                    ModeSegment {
                        objectName: "modeParagraph"
                        width: parent.width / 2
                        height: parent.height
                        first: true
                        iconName: "wrap_text"
                        text: "Paragraf"
                        checked: dialog.working !== null && dialog.working.readingMode === "paragraph"
                        onClicked: dialog.working.readingMode = "paragraph"
                    }
                    ModeSegment {
                        objectName: "modeList"
                        width: parent.width / 2
                        height: parent.height
                        iconName: "list"
                        text: "List Ayat"
                        checked: dialog.working !== null && dialog.working.readingMode === "list"
                        onClicked: dialog.working.readingMode = "list"
                    }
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

    // One segment of "Mode Tampilan": a check mark and the label while chosen.
    component ModeSegment: AbstractButton {
        id: segment

        property bool first: false
        property string iconName

        checkable: false
        font: AppTheme.bodyFont(14, Font.Medium)
        Accessible.role: Accessible.RadioButton
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: checked
        Accessible.onPressAction: clicked()

        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8

                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: segment.checked ? "check" : segment.iconName
                    size: 18
                    color: segment.checked ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurface
                }
                Label {
                    objectName: "segmentLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: segment.text
                    textFormat: Text.PlainText
                    font: segment.font
                    color: segment.checked ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurface
                }
            }
        }

        background: Item {
            // The outer corner is round: a round fill with a square one over
            // its inner half.
            Rectangle {
                objectName: "segmentFill"
                anchors.fill: parent
                anchors.margins: 1
                radius: height / 2
                visible: segment.checked
                color: AppTheme.colors.secondaryContainer
            }
            Rectangle {
                x: segment.first ? parent.width / 2 : 1
                y: 1
                width: parent.width / 2 - 1
                height: parent.height - 2
                visible: segment.checked
                color: AppTheme.colors.secondaryContainer
            }
            Rectangle {
                visible: segment.first
                anchors.right: parent.right
                width: 1
                height: parent.height
                color: AppTheme.colors.outline
            }
            Rectangle {
                anchors.fill: parent
                color: segment.pressed ? Qt.rgba(AppTheme.colors.onSurface.r, AppTheme.colors.onSurface.g,
                                                 AppTheme.colors.onSurface.b, 0.1)
                                       : "transparent"
                border.width: segment.visualFocus ? 2 : 0
                border.color: AppTheme.colors.primary
            }
        }
    }
}
