import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The question before removing, blocking or unblocking a member: the texts
// of GroupMemberActions.confirmation, "Batal" and the confirming button
// (in the error colour, or the success colour to unblock). Only the
// confirming button says `confirmed`; closing in any other way is a no.
Dialog {
    id: dialog

    property var person: ({})
    property string action
    // "title", "text", "confirmText" and "tone".
    property var texts: ({})

    signal confirmed(var person, string action)

    objectName: "memberConfirmDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 440, 460)
    modal: true
    title: dialog.texts.title ?? ""
    Material.background: AppTheme.colors.surfaceContainerHigh
    Material.foreground: AppTheme.colors.onSurface

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    header: Label {
        objectName: "memberConfirmTitle"
        padding: 24
        bottomPadding: 0
        text: dialog.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.bodyFont(20, Font.Bold)
        color: AppTheme.colors.onSurface
    }

    contentItem: Label {
        objectName: "memberConfirmText"
        text: dialog.texts.text ?? ""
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
            objectName: "memberConfirmCancel"
            Layout.bottomMargin: 16
            text: "Batal"
            onClicked: dialog.reject()
        }

        FilledButton {
            objectName: "memberConfirmAccept"
            Layout.bottomMargin: 16
            Layout.rightMargin: 24
            text: dialog.texts.confirmText ?? ""
            containerColor: dialog.texts.tone === "success" ? AppTheme.successColor : AppTheme.colors.error
            labelColor: dialog.texts.tone === "success" ? "white" : AppTheme.colors.onError
            onClicked: {
                dialog.accept()
                dialog.confirmed(dialog.person, dialog.action)
            }
        }
    }
}
