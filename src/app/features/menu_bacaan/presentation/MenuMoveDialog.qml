import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The question before a moved card's new order is stored. Only
// "Ya, Pindahkan" says yes; "Batal", Escape or a click outside say no.
Dialog {
    id: dialog

    property string question
    property bool confirmed: false

    // Exactly once per question.
    signal answered(bool confirmed)

    function ask(title, text) {
        dialog.title = title
        question = text
        confirmed = false
        open()
    }

    objectName: "menuMoveDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 440, 460)
    modal: true
    focus: true
    Material.background: AppTheme.colors.surfaceContainerHigh
    Material.foreground: AppTheme.colors.onSurface

    onOpened: acceptButton.forceActiveFocus(Qt.TabFocusReason)
    onClosed: dialog.answered(dialog.confirmed)

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    header: Label {
        objectName: "menuMoveTitle"
        padding: 24
        bottomPadding: 0
        text: dialog.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.titleFont(22)
        color: AppTheme.colors.onSurface
    }

    contentItem: Label {
        objectName: "menuMoveQuestion"
        text: dialog.question
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.bodyFont(15)
        color: AppTheme.bodyTextColor
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        TextButton {
            objectName: "menuMoveCancel"
            Layout.bottomMargin: 16
            text: "Batal"
            onClicked: dialog.close()
        }

        FilledButton {
            id: acceptButton

            objectName: "menuMoveAccept"
            Layout.bottomMargin: 16
            Layout.rightMargin: 24
            text: "Ya, Pindahkan"
            onClicked: {
                dialog.confirmed = true
                dialog.close()
            }
        }
    }
}
