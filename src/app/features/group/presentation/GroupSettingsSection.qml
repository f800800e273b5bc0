import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// A collapsible box of the group settings: a header row with an icon, the
// title, an optional trailing item and a chevron that turns while the box
// opens; the body below shows only while the box is open. Whether it is
// open is the screen state's to say (`expanded`); a click on the header
// asks for the change (`toggleRequested`).
//
//     GroupSettingsSection { iconName: "groups"; title: "Anggota (3)"; expanded: …
//         onToggleRequested: … ; Label { … } }
Rectangle {
    id: section

    property string iconName
    property string title
    property bool expanded: false
    // Shown before the chevron (for instance a small "+" button).
    property alias trailing: trailingSlot.data
    default property alias body: bodyColumn.data

    signal toggleRequested()

    implicitHeight: column.implicitHeight
    radius: 16
    color: AppTheme.colors.surfaceContainerLow
    border.color: AppTheme.colors.outlineVariant
    border.width: 1
    clip: true

    ColumnLayout {
        id: column

        width: parent.width
        spacing: 0

        ItemDelegate {
            id: header

            objectName: "sectionHeader"
            Layout.fillWidth: true
            implicitHeight: 56
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: section.title
            Accessible.onPressAction: section.toggleRequested()
            onClicked: section.toggleRequested()

            contentItem: Item {}

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 12
                spacing: 12

                AppIcon {
                    name: section.iconName
                    color: AppTheme.colors.primary
                    size: 22
                }

                Label {
                    objectName: "sectionTitle"
                    Layout.fillWidth: true
                    text: section.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.titleFont(16)
                    color: AppTheme.displayTextColor
                }

                Item {
                    id: trailingSlot

                    implicitWidth: childrenRect.width
                    implicitHeight: childrenRect.height
                    Layout.rightMargin: children.length > 0 ? 4 : 0
                }

                AppIcon {
                    objectName: "sectionChevron"
                    name: "expand_more"
                    color: AppTheme.colors.onSurfaceVariant
                    rotation: section.expanded ? 180 : 0

                    Behavior on rotation {
                        NumberAnimation { duration: 200 }
                    }
                }
            }

            FocusRing {
                shown: header.visualFocus
                shapeRadius: 16
            }
        }

        ColumnLayout {
            id: bodyColumn

            objectName: "sectionBody"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            visible: section.expanded
            spacing: 12
        }
    }
}
