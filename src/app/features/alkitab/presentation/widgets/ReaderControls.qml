import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The tabletop posture's lower half: chapter steps, notes and the menu,
// and the font size from 12 to 32.
Pane {
    id: controls

    property bool hasPrevious: false
    property bool hasNext: false
    property real fontSize: 16
    property string fontSizeLabel

    signal previousRequested()
    signal nextRequested()
    signal notesRequested()
    signal menuRequested(Item control)
    signal fontSizeMoved(real size)

    padding: 16
    Material.background: AppTheme.colors.surfaceContainer

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: controls.availableWidth
            spacing: 16

            RowLayout {
                Layout.fillWidth: true

                IconButton {
                    objectName: "tabletopPreviousButton"
                    iconName: "chevron_left"
                    label: "Pasal sebelumnya"
                    enabled: controls.hasPrevious
                    onClicked: controls.previousRequested()
                }
                Item { Layout.fillWidth: true }
                IconButton {
                    objectName: "tabletopNotesButton"
                    iconName: "sticky_note_2"
                    label: "Catatan"
                    onClicked: controls.notesRequested()
                }
                IconButton {
                    id: menu

                    objectName: "tabletopMenuButton"
                    iconName: "more_vert"
                    label: "Menu Alkitab"
                    onClicked: controls.menuRequested(menu)
                }
                Item { Layout.fillWidth: true }
                IconButton {
                    objectName: "tabletopNextButton"
                    iconName: "chevron_right"
                    label: "Pasal berikutnya"
                    enabled: controls.hasNext
                    onClicked: controls.nextRequested()
                }
            }

            RowLayout {
                Layout.fillWidth: true

                AppIcon {
                    name: "text_decrease"
                }
                Slider {
                    id: slider

                    objectName: "fontSizeSlider"
                    Layout.fillWidth: true
                    from: 12
                    to: 32
                    stepSize: 1
                    snapMode: Slider.SnapAlways
                    value: controls.fontSize
                    Accessible.name: "Ukuran huruf"
                    onMoved: controls.fontSizeMoved(value)

                    AppToolTip {
                        objectName: "fontSizeLabel"
                        parent: slider.handle
                        visible: slider.pressed || slider.hovered
                        text: controls.fontSizeLabel
                    }
                }
                AppIcon {
                    name: "text_increase"
                }
            }
        }
    }
}
