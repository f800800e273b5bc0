import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// A modal question before something is deleted: a title, a text, "Batal"
// (no) and "Hapus" in the error colours (yes). Closing it any other way
// (Escape, a tap outside) counts as no. `answered` comes exactly once per
// opening.
Dialog {
    id: dialog

    property string message

    signal answered(bool confirmed)

    property bool chosen: false

    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    width: Math.min(AppTheme.dialogMaxWidth, Math.max(AppTheme.dialogMinWidth, parent ? parent.width - 48 : 320))
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: {
        chosen = false
        cancelButton.forceActiveFocus()
    }
    onClosed: answered(chosen)

    header: Label {
        text: dialog.title
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        font: AppTheme.bodyFont(20, Font.Bold)
        color: AppTheme.colors.onSurface
    }

    contentItem: Label {
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.onSurfaceVariant
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        TextButton {
            id: cancelButton

            objectName: "confirmCancel"
            text: "Batal"
            onClicked: dialog.close()
        }

        Button {
            objectName: "confirmDelete"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: "Hapus"
            Material.background: AppTheme.colors.error
            Material.foreground: AppTheme.colors.onError
            Material.elevation: 0
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: {
                dialog.chosen = true
                dialog.close()
            }
        }
    }
}
