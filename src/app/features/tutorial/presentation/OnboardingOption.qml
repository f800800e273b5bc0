import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One tutorial of the onboarding dialog: a bordered row with its icon,
// title and subtitle, and a chevron; while its file is fetched a small
// spinner, and while it downloads "Mengunduh N%" with a thin bar.
AbstractButton {
    id: option

    property string iconName
    property color accent
    property string title
    property string subtitle
    property alias type: choice.type

    signal fileReady()

    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: choice.progressText.length > 0 ? choice.progressText : subtitle
    Accessible.onPressAction: clicked()
    onClicked: choice.open()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    OnboardingOptionState {
        id: choice

        shown: option.visible
        onFileReady: option.fileReady()
    }

    background: Rectangle {
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: AppTheme.colors.outlineVariant

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: option.accent
            opacity: option.down ? 0.12 : option.hovered ? 0.06 : 0
        }

        FocusRing {
            shown: option.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: RowLayout {
            spacing: 14

            AppIcon {
                name: option.iconName
                size: 30
                color: option.accent
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    Layout.fillWidth: true
                    text: option.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(15, Font.DemiBold)
                    color: AppTheme.colors.primary
                }

                Label {
                    objectName: "onboardingOptionLine"
                    Layout.fillWidth: true
                    text: choice.progressText.length > 0 ? choice.progressText : option.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(12.5)
                    color: AppTheme.colors.onSurfaceVariant
                }

                ProgressBar {
                    objectName: "onboardingOptionProgress"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    visible: choice.progress >= 0
                    from: 0
                    to: 1
                    value: Math.max(0, choice.progress)
                    Material.accent: option.accent
                }
            }

            Item {
                implicitWidth: 24
                implicitHeight: 24

                AppIcon {
                    anchors.centerIn: parent
                    visible: !choice.busy
                    name: "chevron_right"
                    color: AppTheme.colors.onSurfaceVariant
                }

                BusyIndicator {
                    objectName: "onboardingOptionSpinner"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: choice.busy
                    running: visible
                }
            }
    }
}
