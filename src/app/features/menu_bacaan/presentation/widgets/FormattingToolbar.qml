import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The bar above a rich-text field: bold, italic and underline for the
// selection, then the text colour dialog. The buttons act on the selection
// the field last had; without one they change nothing.
Frame {
    id: toolbar

    required property HtmlTextEditingController controller

    padding: 2
    background: Rectangle {
        radius: 8
        color: "transparent"
        border.color: AppTheme.colors.outlineVariant
    }

    RowLayout {
        anchors.fill: parent

        Item { Layout.fillWidth: true }
        IconButton {
            objectName: "boldButton"
            iconName: "format_bold"
            label: "Bold"
            Accessible.name: "Tebal"
            onClicked: toolbar.controller.toggleBold()
        }
        Item { Layout.fillWidth: true }
        IconButton {
            objectName: "italicButton"
            iconName: "format_italic"
            label: "Italic"
            Accessible.name: "Miring"
            onClicked: toolbar.controller.toggleItalic()
        }
        Item { Layout.fillWidth: true }
        IconButton {
            objectName: "underlineButton"
            iconName: "format_underlined"
            label: "Underline"
            Accessible.name: "Garis bawah"
            onClicked: toolbar.controller.toggleUnderline()
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            implicitWidth: 1
            implicitHeight: 24
            color: AppTheme.colors.outlineVariant
        }
        Item { Layout.fillWidth: true }
        IconButton {
            objectName: "colorButton"
            iconName: "palette"
            iconOutlined: true
            label: "Pilih Warna"
            onClicked: picker.open()
        }
        Item { Layout.fillWidth: true }
    }

    TextColorPickerDialog {
        id: picker

        parent: Overlay.overlay
        onPicked: colour => toolbar.controller.changeColor(colour)
    }
}
