import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Tambah Kritik & Saran": a title, a description and up to five
// screenshots, sent as one new thread. The page closes with true once the
// thread went out.
Page {
    id: page

    objectName: "feedbackFormScreen"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    FeedbackFormScreenState {
        id: form
    }

    ImagePickerDialog {
        id: picker

        multiple: true
        onPicked: (paths) => form.addScreenshots(paths)
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        Material.background: AppTheme.colors.surface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            IconButton {
                objectName: "feedbackFormBack"
                iconName: "arrow_back"
                label: "Kembali"
                onClicked: AppNavigator.pop()
            }
            Label {
                Layout.fillWidth: true
                text: "Tambah Kritik & Saran"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppTheme.titleFont(20)
                color: AppTheme.displayTextColor
            }
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentHeight: frame.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ConstrainedContent {
            id: frame

            width: scroller.width
            maxWidth: 760

            ColumnLayout {
                id: column

                spacing: 8

                Item {
                    Layout.preferredHeight: 8
                }

                Label {
                    Layout.leftMargin: 16
                    text: "Judul"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(13, Font.Medium)
                    color: AppTheme.colors.onSurfaceVariant
                }
                TextField {
                    id: titleField

                    objectName: "feedbackTitleField"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    placeholderText: "Contoh: Tombol absen tidak berfungsi"
                    maximumLength: 150
                    leftPadding: 14
                    rightPadding: 14
                    text: form.title
                    Accessible.name: "Judul"
                    onTextChanged: form.title = text

                    background: Rectangle {
                        implicitHeight: 52
                        radius: 12
                        color: AppTheme.colors.surfaceContainerLow
                        border.width: titleField.activeFocus ? 2 : 1
                        border.color: titleField.activeFocus ? AppTheme.colors.primary : AppTheme.colors.outline
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignRight
                    Layout.rightMargin: 16
                    text: titleField.length + "/150"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(11)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Label {
                    Layout.leftMargin: 16
                    text: "Penjelasan"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(13, Font.Medium)
                    color: AppTheme.colors.onSurfaceVariant
                }
                ScrollView {
                    id: descriptionBox

                    readonly property real lineHeight: descriptionField.font.pixelSize * 1.45

                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: Math.max(lineHeight * 5, Math.min(descriptionField.implicitHeight,
                                                                               lineHeight * 12)) + 24

                    TextArea {
                        id: descriptionField

                        objectName: "feedbackDescriptionField"
                        placeholderText: "Ceritakan kritik atau saran Anda"
                        wrapMode: TextArea.Wrap
                        textFormat: TextEdit.PlainText
                        leftPadding: 14
                        rightPadding: 14
                        topPadding: 12
                        text: form.description
                        Accessible.name: "Penjelasan"
                        onTextChanged: {
                            if (length > 5000)
                                remove(5000, length)
                            form.description = text
                        }
                        KeyNavigation.priority: KeyNavigation.BeforeItem
                        KeyNavigation.tab: addTile.visible ? addTile : sendButton

                        background: Rectangle {
                            radius: 12
                            color: AppTheme.colors.surfaceContainerLow
                            border.width: descriptionField.activeFocus ? 2 : 1
                            border.color: descriptionField.activeFocus ? AppTheme.colors.primary
                                                                       : AppTheme.colors.outline
                        }
                    }
                }
                Label {
                    Layout.alignment: Qt.AlignRight
                    Layout.rightMargin: 16
                    text: descriptionField.length + "/5000"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(11)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Label {
                    Layout.leftMargin: 16
                    text: "Screenshot (opsional, maks. 5)"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(13, Font.Medium)
                    color: AppTheme.colors.onSurfaceVariant
                }
                Flow {
                    objectName: "feedbackScreenshots"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 8

                    Repeater {
                        model: form.screenshotUrls
                        onItemAdded: (index, item) => item.removeRequested.connect(form.removeScreenshot)

                        delegate: Item {
                            id: thumb

                            required property url modelData
                            required property int index

                            signal removeRequested(int index)

                            objectName: "feedbackScreenshotThumb:" + index
                            width: 96
                            height: 96

                            Rectangle {
                                anchors.fill: parent
                                radius: 10
                                clip: true
                                color: AppTheme.colors.surfaceContainerHigh

                                Image {
                                    anchors.fill: parent
                                    source: thumb.modelData
                                    fillMode: Image.PreserveAspectCrop
                                    asynchronous: true
                                    sourceSize.width: 192
                                }
                            }
                            RoundButton {
                                objectName: "feedbackScreenshotRemove"
                                x: parent.width - width + 4
                                y: -4
                                width: 26
                                height: 26
                                padding: 0
                                Material.background: Qt.rgba(0, 0, 0, 0.7)
                                Accessible.name: "Hapus screenshot " + (thumb.index + 1)
                                Accessible.onPressAction: clicked()
                                onClicked: thumb.removeRequested(thumb.index)

                                contentItem: AppIcon {
                                    name: "close"
                                    size: 16
                                    color: "white"
                                }
                            }
                        }
                    }

                    AbstractButton {
                        id: addTile

                        objectName: "feedbackAddScreenshot"
                        visible: form.room > 0
                        width: 96
                        height: 96
                        Accessible.role: Accessible.Button
                        Accessible.name: "Tambah screenshot"
                        Accessible.onPressAction: clicked()
                        onClicked: picker.open()

                        contentItem: Column {
                            spacing: 4
                            topPadding: 22

                            AppIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: "add_photo_alternate"
                                size: 28
                            }
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "Tambah"
                                textFormat: Text.PlainText
                                font: AppTheme.bodyFont(12)
                                color: AppTheme.colors.onSurfaceVariant
                            }
                        }
                        background: Rectangle {
                            radius: 10
                            color: addTile.hovered ? AppTheme.colors.surfaceContainerHigh
                                                   : AppTheme.colors.surfaceContainerLow
                            border.width: 1
                            border.color: AppTheme.colors.outlineVariant

                            FocusRing {
                                shown: addTile.visualFocus
                                shapeRadius: parent.radius
                            }
                        }
                    }
                }

                Item {
                    Layout.preferredHeight: 20
                }

                FilledButton {
                    id: sendButton

                    objectName: "feedbackSubmit"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    enabled: !form.sending
                    text: form.sending ? "" : "Kirim"
                    font: AppTheme.bodyFont(15, Font.Bold)
                    containerColor: AppTheme.brand.navy
                    labelColor: AppTheme.brand.onNavy
                    onClicked: form.submit()

                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        running: form.sending
                        visible: running
                    }
                }
            }
        }
    }
}
