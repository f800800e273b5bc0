import QtQuick
import Orvelia

// The emoji picker for a reaction, in a bottom sheet: choosing closes the
// sheet, then `chosen` carries the emoji.
BottomSheet {
    id: sheet

    signal chosen(string emoji)

    objectName: "emojiPickerSheet"
    accessibleName: "Pilih emoji"
    contentPadding: 8
    onAboutToShow: picker.reset()

    EmojiPicker {
        id: picker

        width: parent ? parent.width : 360
        height: 300
        onChosen: (emoji) => {
            sheet.close()
            sheet.chosen(emoji)
        }
    }
}
