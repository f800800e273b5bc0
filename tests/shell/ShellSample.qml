import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A dashboard-like page in the shell, for looking at: cards in the body and
// a help button at the start, which moves to the end beside the rail.
AdaptiveScaffold {
    id: page

    objectName: "shellSample"
    currentRoute: "/dashboard"
    title: "Dashboard"
    fabLocation: "startFloat"

    actions: [
        ToolButton {
            implicitWidth: 48
            implicitHeight: 48
            contentItem: AppIcon {
                name: "notifications"
                outlined: true
            }
            Accessible.name: "Pemberitahuan"
            Accessible.onPressAction: clicked()
        }
    ]

    floatingActionButton: AbstractButton {
        objectName: "helpButton"
        width: 56
        height: 56
        background: Rectangle {
            radius: 16
            color: AppTheme.colors.primaryContainer
        }
        contentItem: AppIcon {
            name: "help_outline"
            color: AppTheme.colors.onPrimaryContainer
        }
        Accessible.name: "Bantuan"
        Accessible.onPressAction: clicked()
    }

    TabletPage {
        anchors.fill: parent
        pageWidth: PageWidth.Wide

        Label {
            width: parent.width
            text: "Selamat pagi, Maria"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(30)
            color: AppTheme.displayTextColor
        }
        Label {
            width: parent.width
            bottomPadding: 20
            text: "Bacaan hari ini: Kejadian 1:1-31"
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(16)
            color: AppTheme.colors.onSurfaceVariant
        }

        ResponsiveGrid {
            width: parent.width
            threeColumnWidth: 700

            Repeater {
                model: [
                    { icon: "groups", label: "Pemuda Efrata", value: "18 dari 24 sudah membaca" },
                    { icon: "family_restroom", label: "Keluarga Siregar", value: "5 dari 6 sudah membaca" },
                    { icon: "church", label: "Komisi Wanita", value: "9 dari 15 sudah membaca" }
                ]

                delegate: Rectangle {
                    required property var modelData

                    height: 112
                    radius: 16
                    color: AppTheme.colors.surfaceContainerLow
                    border.color: AppTheme.colors.outlineVariant

                    AppIcon {
                        x: 20
                        y: 20
                        name: parent.modelData.icon
                        outlined: true
                        size: 28
                        color: AppTheme.colors.primary
                    }
                    Column {
                        x: 20
                        y: 58
                        Label {
                            text: parent.parent.modelData.label
                            textFormat: Text.PlainText
                            font: AppTheme.titleFont(18)
                            color: AppTheme.displayTextColor
                        }
                        Label {
                            text: parent.parent.modelData.value
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(14)
                            color: AppTheme.colors.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
