import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Kata Pengantar": the introduction texts of the reading menu, one card
// each. "+" and a card open the editor; the list loads again when the
// editor closes with true.
Page {
    id: page

    objectName: "kataPengantarPage"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    KataPengantarPageState {
        id: texts
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        Material.background: AppTheme.colors.surface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            IconButton {
                objectName: "kataPengantarBack"
                iconName: "arrow_back"
                label: "Kembali"
                onClicked: AppNavigator.pop()
            }
            Label {
                Layout.fillWidth: true
                text: "Kata Pengantar"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font: AppTheme.titleFont(20)
                color: AppTheme.displayTextColor
            }
            IconButton {
                objectName: "kataPengantarAdd"
                iconName: "add"
                label: "Tambah Kata Pengantar"
                onClicked: texts.addNew()
            }
        }
    }

    BusyIndicator {
        objectName: "kataPengantarLoading"
        anchors.centerIn: parent
        visible: texts.loading
        running: visible
    }

    Label {
        objectName: "kataPengantarError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 712)
        visible: !texts.loading && texts.errorMessage !== ""
        text: texts.errorMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.error
    }

    Label {
        objectName: "kataPengantarEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 712)
        visible: texts.empty
        text: "Belum ada data Kata Pengantar."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.onSurfaceVariant
    }

    Flickable {
        id: scroller

        objectName: "kataPengantarList"
        anchors.fill: parent
        visible: !texts.loading && texts.errorMessage === "" && !texts.empty
        contentWidth: width
        contentHeight: frame.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        // A card reached with the keyboard scrolls into view.
        Connections {
            target: page.Window.window

            function onActiveFocusItemChanged() {
                if (scroller.visible)
                    FocusScroller.bringIntoView(scroller, page.Window.activeFocusItem)
            }
        }

        ConstrainedContent {
            id: frame

            y: 24
            width: scroller.width
            maxWidth: 760

            Column {
                spacing: 20
                leftPadding: 16
                rightPadding: 16

                Repeater {
                    model: texts.cards

                    delegate: KataPengantarCard {
                        width: parent ? parent.width - 32 : 0
                        onOpened: index => texts.openAt(index)
                    }
                }
            }
        }
    }
}
