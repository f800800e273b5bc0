import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Tambah Kata Pengantar" / "Ubah Kata Pengantar": the icon, title,
// schedule and formatted content of one introduction text. A successful
// save or deletion closes the page with true; the back arrow and
// "Batalkan" close it without a result.
Page {
    id: page

    // The record to edit; an empty map for a new text.
    property var item: ({})

    objectName: "tambahKataPengantarPage"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    TambahKataPengantarPageState {
        id: editor

        item: page.item
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        Material.background: AppTheme.colors.surface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            IconButton {
                objectName: "kataPengantarEditorBack"
                iconName: "arrow_back"
                label: "Kembali"
                onClicked: AppNavigator.pop()
            }
            Label {
                Layout.fillWidth: true
                text: editor.pageTitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font: AppTheme.titleFont(20)
                color: AppTheme.displayTextColor
            }
            // Balances the back arrow so that the title stays centred.
            Item {
                implicitWidth: 48
            }
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: frame.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        // A field or button reached with the keyboard scrolls into view.
        Connections {
            target: page.Window.window

            function onActiveFocusItemChanged() {
                FocusScroller.bringIntoView(scroller, page.Window.activeFocusItem)
            }
        }

        ConstrainedContent {
            id: frame

            y: 16
            width: scroller.width
            maxWidth: 760

            ColumnLayout {
                spacing: 16

                LabeledBox {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: "Ikon"
                    contentPadding: 4

                    ItemDelegate {
                        id: iconRow
                        width: parent.width

                        objectName: "kataPengantarIconRow"
                        height: 52
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: "Ikon " + editor.iconEmoji + ", ketuk untuk mengganti ikon"
                        Accessible.onPressAction: clicked()
                        onClicked: iconSheet.openFor(editor.iconEmoji, editor.defaultIcon, editor.hasCustomIcon)

                        contentItem: RowLayout {
                            spacing: 12

                            Label {
                                objectName: "kataPengantarIcon"
                                text: editor.iconEmoji
                                textFormat: Text.PlainText
                                font: AppTheme.emojiFont(26)
                            }
                            Label {
                                Layout.fillWidth: true
                                text: "Ketuk untuk mengganti ikon"
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: AppTheme.bodyFont(14)
                                color: AppTheme.colors.onSurfaceVariant
                            }
                        }
                    }
                }

                LabeledBox {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: "Judul Kata Pengantar"
                    contentPadding: 4

                    TextField {
                        objectName: "kataPengantarTitleField"
                        width: parent.width
                        placeholderText: "Mis. Tata Tertib Komunitas OVL"
                        maximumLength: editor.maxTitleLength
                        text: editor.titleText
                        leftPadding: 12
                        rightPadding: 12
                        font: AppTheme.bodyFont(16)
                        background: null
                        Accessible.name: "Judul Kata Pengantar"
                        onTextEdited: editor.titleText = text
                    }
                }

                LabeledBox {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: "Jadwal Kirim (H- Sebelum Mulai)"
                    contentPadding: 4

                    TextField {
                        objectName: "kataPengantarScheduleField"
                        width: parent.width
                        placeholderText: "min 1 hari, max 30 hari"
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: DaysBeforeValidator {}
                        text: editor.scheduleText
                        leftPadding: 12
                        rightPadding: 12
                        font: AppTheme.bodyFont(16)
                        background: null
                        Accessible.name: "Jadwal Kirim, hari sebelum mulai"
                        onTextEdited: editor.scheduleText = text
                    }
                }

                FormattingToolbar {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    controller: editor.prologueController
                }

                LabeledBox {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: "Isi Kata Pengantar"
                    contentPadding: 4

                    ScrollView {
                        id: contentBox
                        width: parent.width

                        readonly property real lineHeight: contentField.font.pixelSize * 1.4

                        height: Math.min(contentField.implicitHeight,
                                         lineHeight * 15 + contentField.topPadding + contentField.bottomPadding)

                        RichTextField {
                            id: contentField

                            objectName: "kataPengantarContentField"
                            controller: editor.prologueController
                            label: "Ketik isi kata pengantar di sini..."
                            leftPadding: 12
                            rightPadding: 12
                            font: AppTheme.bodyFont(16)
                            background: null
                            Accessible.name: "Isi Kata Pengantar"
                            // Tab leaves the field instead of typing a tab.
                            Keys.priority: Keys.BeforeItem
                            Keys.onTabPressed: event => contentField.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: event => contentField.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                        }
                    }
                }

                BrandButton {
                    objectName: "kataPengantarSave"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 8
                    text: editor.saveLabel
                    busy: editor.saving
                    enabled: !editor.saving
                    onClicked: editor.save()
                }

                FilledButton {
                    objectName: "kataPengantarDelete"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    implicitHeight: 48
                    visible: editor.isEditMode
                    enabled: !editor.saving
                    cornerRadius: 12
                    text: "Hapus"
                    containerColor: AppTheme.colors.error
                    labelColor: AppTheme.colors.onError
                    onClicked: {
                        if (editor.canDelete())
                            deleteDialog.open()
                    }
                }

                OutlinedButton {
                    objectName: "kataPengantarCancel"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    implicitHeight: 48
                    text: "Batalkan"
                    onClicked: AppNavigator.pop()
                }
            }
        }
    }

    ConfirmDeleteDialog {
        id: deleteDialog

        objectName: "kataPengantarDeleteDialog"
        parent: Overlay.overlay
        title: "Hapus Kata Pengantar"
        message: "Apakah Anda yakin ingin menghapus data ini?"
        confirmText: "Ya, Hapus"
        onAnswered: confirmed => {
            if (confirmed)
                editor.deleteConfirmed()
        }
    }

    IconPickerSheet {
        id: iconSheet

        onPicked: (useDefault, emoji) => editor.applyIconPick(useDefault, emoji)
    }
}
