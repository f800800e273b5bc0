import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// The sheet in which an administrator chooses the emoji of a reading day or
// an introduction text: the recommended emoji in a strip, the way back to
// the default icon while the icon is a custom one, and every emoji in the
// picker below. A choice closes the sheet and `picked` answers it once
// (`useDefault`, or the chosen `emoji`); closing it otherwise answers nothing.
//
//     IconPickerSheet { id: icons; onPicked: (useDefault, emoji) => page.applyIconPick(useDefault, emoji) }
//     icons.openFor(currentEmoji, defaultEmoji, hasCustomIcon)
BottomSheet {
    id: sheet

    // 0.8 of the window's height, taken each time the sheet opens.
    property real bodyHeight: 480

    signal picked(bool useDefault, string emoji)

    function openFor(currentEmoji: string, defaultEmoji: string, hasCustomIcon: bool) {
        icons.openFor(currentEmoji, defaultEmoji, hasCustomIcon)
        sheet.open()
    }

    objectName: "iconPickerSheet"
    accessibleName: "Pilih Ikon"
    contentPadding: 16
    sheetColor: AppTheme.colors.surface

    onAboutToShow: {
        if (sheet.parent)
            sheet.bodyHeight = Math.round(sheet.parent.height * 0.8)
        picker.reset()
        picker.model.category = 0
        strip.currentIndex = Math.max(0, icons.currentRow)
        strip.positionViewAtIndex(strip.currentIndex, ListView.Center)
        strip.forceActiveFocus()
    }
    // The keyboard starts on the strip, at the current emoji.
    onOpened: strip.forceActiveFocus()

    IconPickerSheetState {
        id: icons

        onPicked: (useDefault, emoji) => {
            sheet.close()
            sheet.picked(useDefault, emoji)
        }
    }

    ColumnLayout {
        width: parent ? parent.width : 360
        height: sheet.bodyHeight
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: "Pilih Ikon"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.bodyFont(18, Font.Bold)
                color: AppTheme.colors.primary
            }
            Label {
                objectName: "iconPickerCurrent"
                text: icons.currentLabel
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14)
                color: AppTheme.colors.onSurface
            }
        }

        Label {
            text: "Rekomendasi"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12)
            color: AppTheme.colors.onSurfaceVariant
        }

        ListView {
            id: strip

            objectName: "iconPickerStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: icons
            activeFocusOnTab: true
            keyNavigationEnabled: true
            highlightFollowsCurrentItem: false
            Accessible.role: Accessible.List
            Accessible.name: "Rekomendasi ikon"
            ScrollBar.horizontal: ScrollBar {
                policy: ScrollBar.AsNeeded
            }

            delegate: IconPickerCell {}

            Keys.onReturnPressed: icons.pickAt(strip.currentIndex)
            Keys.onEnterPressed: icons.pickAt(strip.currentIndex)
            Keys.onSpacePressed: icons.pickAt(strip.currentIndex)
        }

        OutlinedButton {
            objectName: "iconPickerDefaultButton"
            Layout.fillWidth: true
            visible: icons.showsDefaultButton
            text: icons.defaultButtonText
            onClicked: icons.pickDefault()
        }

        Label {
            text: "Semua ikon"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12)
            color: AppTheme.colors.onSurfaceVariant
        }

        EmojiPicker {
            id: picker

            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: 8
            emojiSize: 28
            searchable: false
            backgroundColor: AppTheme.colors.surface
            onChosen: (emoji) => icons.pickEmoji(emoji)
        }
    }
}
