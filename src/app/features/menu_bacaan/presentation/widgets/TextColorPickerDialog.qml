import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Pilih Warna Teks": 16 round swatches, four to a row, the first for no
// colour. A swatch hands its colour (null for the first) to `picked` and
// closes the dialog; "Tutup", Escape or a tap outside close it without a
// choice.
Popup {
    id: dialog

    signal picked(var colour)

    function choose(index) {
        picked(textColors.colors[index])
        close()
    }

    anchors.centerIn: parent
    padding: 24
    bottomPadding: 12
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    TextColorPalette {
        id: textColors
    }

    ColumnLayout {
        spacing: 16

        Label {
            text: "Pilih Warna Teks"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(20)
            color: AppTheme.colors.onSurface
        }

        GridLayout {
            objectName: "textColorGrid"
            Layout.preferredWidth: 240
            Layout.preferredHeight: 240
            columns: 4
            rowSpacing: 16
            columnSpacing: 16

            Repeater {
                model: textColors.swatches

                delegate: AbstractButton {
                    id: swatch

                    required property var modelData
                    required property int index

                    signal chosen(int index)

                    objectName: "textColor:" + index
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: modelData.name
                    Accessible.role: Accessible.Button
                    Accessible.onPressAction: clicked()
                    onClicked: chosen(index)

                    background: Rectangle {
                        radius: width / 2
                        color: swatch.modelData.color === null ? AppTheme.colors.onSurface : swatch.modelData.color
                        border.width: swatch.visualFocus ? 3 : 1.5
                        border.color: swatch.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outline
                    }
                    contentItem: Item {}
                }

                onItemAdded: (index, item) => item.chosen.connect(dialog.choose)
            }
        }

        TextButton {
            Layout.alignment: Qt.AlignRight
            objectName: "textColorClose"
            text: "Tutup"
            onClicked: dialog.close()
        }
    }
}
