import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A modal question before something is deleted or given up: a title, a
// text, "Batal" (no) and "Hapus" (or `confirmText`) in the error colours
// (yes). Closing it any other way
// (Escape, a tap outside) counts as no. `answered` comes exactly once per
// opening.
Popup {
    id: dialog

    property string title
    property string message
    // What is deleted, named on a line of its own under the title (optional).
    property string detail
    // The yes button's text.
    property string confirmText: "Hapus"
    // The yes button's fill and label; a question that gives nothing up
    // takes the primary colours.
    property color confirmContainerColor: AppTheme.colors.error
    property color confirmLabelColor: AppTheme.colors.onError
    property bool chosen: false

    signal answered(bool confirmed)

    anchors.centerIn: parent
    // Chosen each time it opens, for the window of that moment.
    width: AppTheme.dialogMinWidth
    padding: 24
    bottomPadding: 12
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: {
        chosen = false
        width = Math.min(AppTheme.dialogMaxWidth, Math.max(AppTheme.dialogMinWidth, (parent ? parent.width : 0) - 48))
    }
    onClosed: answered(chosen)

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    contentItem: Column {
        spacing: 16

        Label {
            width: dialog.availableWidth
            text: dialog.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.bodyFont(20, Font.Bold)
            color: AppTheme.colors.onSurface
        }

        Label {
            objectName: "confirmDetail"
            width: dialog.availableWidth
            visible: dialog.detail.length > 0
            text: dialog.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppTheme.bodyFont(16, Font.Bold)
            color: AppTheme.colors.onSurface
        }

        Label {
            width: dialog.availableWidth
            text: dialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppTheme.bodyFont(15)
            color: AppTheme.colors.onSurfaceVariant
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            // The keyboard starts on "Batal".
            TextButton {
                objectName: "confirmCancel"
                focus: true
                text: "Batal"
                onClicked: dialog.close()
            }

            FilledButton {
                objectName: "confirmDelete"
                cornerRadius: 12
                font: AppTheme.bodyFont(15, Font.Bold)
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 40
                text: dialog.confirmText
                containerColor: dialog.confirmContainerColor
                labelColor: dialog.confirmLabelColor
                onClicked: {
                    dialog.chosen = true
                    dialog.close()
                }
            }
        }
    }
}
