import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Pengaturan Tampilan": the size of the reading menu's cards, chosen from
// three radio rows. A choice applies at once; there is nothing to save.
Page {
    id: page

    objectName: "pengaturanTampilanPage"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: ToolBar {
        Material.background: AppTheme.colors.surface
        Material.elevation: 0
        implicitHeight: AppTheme.appBarHeight

        IconButton {
            objectName: "pengaturanTampilanBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            label: "Kembali"
            onClicked: AppNavigator.pop()
        }
        Label {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * 60)
            text: "Pengaturan Tampilan"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font: AppTheme.titleFont(20)
            color: AppTheme.displayTextColor
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentHeight: frame.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ConstrainedContent {
            id: frame

            width: scroller.width
            maxWidth: 760

            ColumnLayout {
                spacing: 8

                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: "Ukuran Kartu Menu Bacaan"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(16, Font.Bold)
                    color: AppTheme.colors.primary
                }

                Repeater {
                    model: UkuranTampilanNotifier.options

                    delegate: UkuranRadioOption {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                    }
                }

                Item {
                    Layout.preferredHeight: 8
                }
            }
        }
    }
}
