import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// A page made of the theme's and the layout's pieces, for looking at.
Page {
    objectName: "samplePage"

    header: ToolBar {
        Material.background: AppTheme.brand.navy
        // Material 3 top bars are flat.
        Material.elevation: 0
        height: 64

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 12

            AppIcon {
                name: "menu_book"
                color: AppTheme.brand.gold
            }
            Label {
                Layout.fillWidth: true
                text: "Orvelia"
                textFormat: Text.PlainText
                font: AppTheme.titleFont(22)
                color: AppTheme.brand.onNavy
            }
            ThemeModeCycleButton {
                iconColor: AppTheme.brand.onNavy
            }
        }
    }

    TabletPage {
        anchors.fill: parent
        pageWidth: PageWidth.Content

        Label {
            width: parent.width
            text: "Bacaan Hari Ini"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(32)
            color: AppTheme.displayTextColor
        }
        Label {
            width: parent.width
            bottomPadding: 20
            text: "Kejadian 1:1-31 \u00b7 Kelompok Pemuda Efrata"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(16)
            color: AppTheme.colors.onSurfaceVariant
        }

        ResponsiveGrid {
            width: parent.width
            threeColumnWidth: 700

            Repeater {
                model: [
                    { icon: "groups", label: "Anggota aktif", value: "24" },
                    { icon: "check_circle", label: "Sudah membaca", value: "18" },
                    { icon: "local_fire_department", label: "Hari beruntun", value: "37" }
                ]

                delegate: Rectangle {
                    required property var modelData

                    height: 96
                    radius: 16
                    color: AppTheme.colors.surfaceContainerLow
                    border.color: AppTheme.colors.outlineVariant

                    AppIcon {
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        name: parent.modelData.icon
                        outlined: true
                        size: 32
                        color: AppTheme.colors.primary
                    }
                    Column {
                        x: 64
                        anchors.verticalCenter: parent.verticalCenter
                        Label {
                            text: parent.parent.modelData.value
                            textFormat: Text.PlainText
                            font: AppTheme.titleFont(26)
                            color: AppTheme.displayTextColor
                        }
                        Label {
                            text: parent.parent.modelData.label
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(14)
                            color: AppTheme.colors.onSurfaceVariant
                        }
                    }
                }
            }
        }

        Item { width: 1; height: 24 }

        Rectangle {
            width: parent.width
            height: form.implicitHeight + 48
            radius: 20
            color: AppTheme.colors.surfaceContainerLow
            border.color: AppTheme.colors.outlineVariant

            ColumnLayout {
                id: form

                anchors.fill: parent
                anchors.margins: 24
                spacing: 12

                Label {
                    text: "Catatan renungan"
                    textFormat: Text.PlainText
                    font: AppTheme.titleFont(22)
                    color: AppTheme.displayTextColor
                }
                TextField {
                    Layout.fillWidth: true
                    placeholderText: "Tulis catatan singkat"
                    text: "Terang itu baik"
                    Accessible.name: "Catatan"
                }
                RowLayout {
                    spacing: 12
                    FilledButton {
                        text: "Simpan"
                    }
                    Button {
                        text: "Batal"
                        flat: true
                        Accessible.onPressAction: clicked()
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        text: "Tersimpan"
                        textFormat: Text.PlainText
                        color: AppTheme.successColor
                    }
                    Label {
                        text: "Belum dibaca"
                        textFormat: Text.PlainText
                        color: AppTheme.warningColor
                    }
                }
                Label {
                    topPadding: 8
                    text: "Tema"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14, Font.Bold)
                    color: AppTheme.colors.onSurfaceVariant
                }
                ThemeModeSelector {}
                CheckBox {
                    text: "Pengingat harian"
                    checked: true
                }
            }
        }
    }
}
