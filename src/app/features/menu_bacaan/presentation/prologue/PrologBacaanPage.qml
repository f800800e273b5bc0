import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Prolog Bacaan": the formatted prologue of one day of the reading menu.
// "Simpan" sends it and closes the page with true; "Batalkan" and the back
// arrow close it without an answer. While a save runs the whole page is
// covered.
Page {
    id: page

    // The day's MenuReadingItem, and whether the day has a prologue.
    property var reading: ({})
    property bool hasPrologue: false

    objectName: "prologBacaanPage"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    PrologBacaanPageState {
        id: form

        reading: page.reading
        hasPrologue: page.hasPrologue
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        Material.background: AppTheme.colors.surface
        Material.elevation: 0

        IconButton {
            id: backButton

            objectName: "prologBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            label: "Kembali"
            onClicked: form.cancel()
        }
        Label {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * (backButton.width + 8))
            text: "Prolog Bacaan"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.titleFont(20)
            color: AppTheme.displayTextColor
        }
    }

    FontMetrics {
        id: lines

        font: AppTheme.bodyFont(16)
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentHeight: frame.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // A field reached with the keyboard scrolls into view.
        Connections {
            target: page.Window.window

            function onActiveFocusItemChanged() {
                FocusScroller.bringIntoView(scroller, page.Window.activeFocusItem)
            }
        }

        ConstrainedContent {
            id: frame

            y: 24
            width: scroller.width
            maxWidth: 760

            ColumnLayout {
                spacing: 16

                LabeledBox {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: "Menu Bacaan Harian"

                    Label {
                        objectName: "prologMenuText"
                        width: parent.width
                        text: form.menuText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppTheme.bodyFont(20, Font.Bold)
                        color: AppTheme.colors.onSurface
                    }
                }

                FormattingToolbar {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    controller: form.editor
                }

                LabeledBox {
                    objectName: "prologEditorBox"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: "Menu Bacaan Harian"
                    contentPadding: 4

                    ScrollView {
                        id: editorBox

                        // Grows with the text up to 15 lines, then scrolls.
                        readonly property real lineHeight: lines.lineSpacing

                        width: parent.width
                        implicitHeight: Math.max(lineHeight * 3, Math.min(editorField.implicitHeight,
                                                 lineHeight * 15 + editorField.topPadding + editorField.bottomPadding))
                        height: implicitHeight

                        RichTextField {
                            id: editorField

                            objectName: "prologEditor"
                            controller: form.editor
                            label: "Isi prolog bacaan..."
                            Accessible.name: "Isi prolog"
                            font: AppTheme.bodyFont(16)
                            // The text keeps clear of the box's border (the box adds 4 more).
                            leftPadding: 12
                            rightPadding: 12
                            topPadding: 12
                            bottomPadding: 12
                            background: Item {}
                        }
                    }
                }

                FilledButton {
                    objectName: "prologSave"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 8
                    text: "Simpan"
                    implicitHeight: 48
                    cornerRadius: 12
                    font: AppTheme.bodyFont(15, Font.Bold)
                    containerColor: AppTheme.brand.navy
                    labelColor: AppTheme.brand.onNavy
                    onClicked: form.save()
                }
                OutlinedButton {
                    objectName: "prologCancel"
                    implicitHeight: 48
                    font: AppTheme.bodyFont(15, Font.Bold)
                    labelColor: AppTheme.colors.onSurface
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: "Batalkan"
                    onClicked: form.cancel()
                }
            }
        }
    }

    // A save under way: nothing on the page can be used until it ends.
    Rectangle {
        objectName: "prologSavingLayer"
        // Over the app bar too.
        parent: page
        anchors.fill: parent
        z: 10
        visible: form.saving
        color: Qt.rgba(0, 0, 0, 0.3)
        onVisibleChanged: {
            if (visible)
                forceActiveFocus()
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
        Keys.onPressed: event => event.accepted = true
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }
}
