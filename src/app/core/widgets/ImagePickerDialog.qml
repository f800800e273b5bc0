import QtQuick
import QtQuick.Dialogs
import Orvelia

// The system's file dialog for pictures. The chosen files are scaled down
// and re-encoded (`ImagePicker`) and handed over through `picked`, as local
// paths in the dialog's order; a cancelled dialog hands over nothing.
Item {
    id: picker

    // Several pictures at once, or one.
    property bool multiple: false
    property int maxWidth: 1280
    property int quality: 75

    signal picked(var paths)

    function open() {
        dialog.open()
    }

    visible: false

    ImagePicker {
        id: helper

        maxWidth: picker.maxWidth
        quality: picker.quality
    }

    FileDialog {
        id: dialog

        title: picker.multiple ? "Pilih gambar" : "Pilih satu gambar"
        fileMode: picker.multiple ? FileDialog.OpenFiles : FileDialog.OpenFile
        nameFilters: ["Gambar (*.jpg *.jpeg *.png *.webp *.gif *.bmp *.heic)"]
        currentFolder: helper.picturesFolder
        onAccepted: {
            const paths = helper.prepare(dialog.selectedFiles)
            if (paths.length > 0)
                picker.picked(paths)
        }
    }
}
