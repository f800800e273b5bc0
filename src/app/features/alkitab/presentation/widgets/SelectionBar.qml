import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The bar over the verses while some are selected: the reference, a close
// button, copy, share and note, then erase and the 16 highlight colours.
Pane {
    id: bar

    property string reference
    property var palette: []

    signal closeRequested()
    signal copyRequested()
    signal shareRequested()
    signal noteRequested()
    signal eraseRequested()
    signal colorChosen(int index)

    padding: 12
    background: Rectangle {
        radius: 16
        color: AppTheme.colors.surfaceContainerLow
        border.color: AppTheme.colors.outlineVariant

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 3
            z: -1
            radius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.12)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "selectionReference"
                Layout.fillWidth: true
                text: bar.reference
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.bodyFont(15, Font.Bold)
                color: AppTheme.colors.primary
            }
            IconButton {
                objectName: "selectionCloseButton"
                implicitWidth: 36
                implicitHeight: 36
                iconName: "close"
                label: "Batalkan pilihan"
                onClicked: bar.closeRequested()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.colors.outlineVariant
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            SelectionAction {
                objectName: "copyAction"
                Layout.fillWidth: true
                iconName: "content_copy"
                text: "salin"
                onClicked: bar.copyRequested()
            }
            SelectionAction {
                objectName: "shareAction"
                Layout.fillWidth: true
                iconName: "share"
                text: "bagikan"
                onClicked: bar.shareRequested()
            }
            SelectionAction {
                objectName: "noteAction"
                Layout.fillWidth: true
                iconName: "edit_note"
                text: "catatan"
                onClicked: bar.noteRequested()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.colors.outlineVariant
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AbstractButton {
                id: eraseButton

                objectName: "eraseHighlightButton"
                implicitWidth: 28
                implicitHeight: 28
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Hapus stabilo"
                Accessible.role: Accessible.Button
                Accessible.onPressAction: clicked()
                onClicked: bar.eraseRequested()

                background: Rectangle {
                    radius: 14
                    color: AppTheme.colors.surface
                    border.width: eraseButton.visualFocus ? 2.5 : 1.5
                    border.color: eraseButton.visualFocus ? AppTheme.colors.primary : AppTheme.colors.onSurface
                }
                contentItem: AppIcon {
                    name: "close"
                    size: 14
                    color: AppTheme.colors.onSurface
                }
            }

            Flickable {
                objectName: "highlightPalette"
                Layout.fillWidth: true
                implicitHeight: 36
                contentWidth: swatches.width
                contentHeight: 36
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: swatches

                    spacing: 8

                    Repeater {
                        model: bar.palette

                        delegate: PaletteSwatch {}

                        onItemAdded: (index, item) => item.chosen.connect(bar.colorChosen)
                    }
                }
            }
        }
    }
}
