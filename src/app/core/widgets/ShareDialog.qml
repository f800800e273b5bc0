import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The app's share dialog, shown while ShareService holds a text: the text
// itself, "Salin" and "Kirim lewat WhatsApp". Placed once in the root.
Dialog {
    id: dialog

    objectName: "shareDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 520, 520)
    height: Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight)
    modal: true
    title: "Bagikan"
    Material.background: AppTheme.colors.surfaceContainerHigh
    Material.foreground: AppTheme.colors.onSurface
    onClosed: ShareService.dismiss()
    // Built on the first share request, which it then shows.
    Component.onCompleted: {
        if (ShareService.showing)
            open()
    }

    Connections {
        target: ShareService

        function onTextChanged() {
            if (ShareService.showing)
                dialog.open()
            else
                dialog.close()
        }
    }

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    header: Label {
        padding: 24
        bottomPadding: 0
        text: dialog.title
        textFormat: Text.PlainText
        font: AppTheme.titleFont(22)
        color: AppTheme.colors.onSurface
    }

    contentItem: ScrollView {
        implicitHeight: Math.min(contentHeight, 320)
        clip: true

        TextArea {
            objectName: "shareText"
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: ShareService.text
            Accessible.name: "Teks yang dibagikan"

            background: Rectangle {
                radius: 12
                color: AppTheme.colors.surfaceContainerLow
            }
        }
    }

    footer: Flow {
        leftPadding: 24
        rightPadding: 24
        bottomPadding: 20
        spacing: 8
        layoutDirection: Qt.RightToLeft

        FilledButton {
            objectName: "shareWhatsApp"
            text: "Kirim lewat WhatsApp"
            onClicked: ShareService.sendViaWhatsApp()
        }

        TextButton {
            objectName: "shareCopy"
            text: "Salin"
            onClicked: ShareService.copy()
        }

        TextButton {
            objectName: "shareClose"
            text: "Tutup"
            onClicked: ShareService.dismiss()
        }
    }
}
