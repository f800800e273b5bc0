import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Referensi Silang": a verse's place and its cross-reference text.
Dialog {
    id: dialog

    property string place
    property string referenceText
    // The family of the cross-reference text (Merriweather), registered.
    property string textFamily

    objectName: "referenceDialog"
    anchors.centerIn: Overlay.overlay
    width: Math.min(AppTheme.dialogMaxWidth, (parent ? parent.width : 400) - 48)
    modal: true
    background: Rectangle {
        radius: 16
        color: AppTheme.colors.surface
    }

    header: RowLayout {
        spacing: 8

        Item { implicitWidth: 16 }
        AppIcon {
            Layout.topMargin: 20
            name: "bookmarks"
            size: 22
            color: AppTheme.goldOnSurface
        }
        Label {
            Layout.topMargin: 20
            Layout.fillWidth: true
            text: "Referensi Silang"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(20)
            color: AppTheme.colors.primary
        }
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 12

        Label {
            objectName: "referencePlace"
            Layout.fillWidth: true
            text: dialog.place
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(15, Font.Bold)
            color: AppTheme.colors.onSurfaceVariant
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: referenceLabel.implicitHeight + 28
            radius: 12
            color: AppTheme.colors.surfaceContainerHighest
            border.color: AppTheme.colors.outlineVariant

            Label {
                id: referenceLabel

                objectName: "referenceText"
                x: 14
                y: 14
                width: parent.width - 28
                text: dialog.referenceText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: dialog.textFamily
                font.pixelSize: 14
                lineHeight: 1.5
                color: AppTheme.colors.onSurface
            }
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "referenceCloseButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: "Tutup"
            font.bold: true
            onClicked: dialog.close()
        }
    }
}
