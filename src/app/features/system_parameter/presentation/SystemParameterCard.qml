import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One system parameter: its label with the switch of a boolean or the
// value and a pencil, the full text of a text parameter, its description
// and who changed it last. The whole card asks to edit it.
AbstractButton {
    id: card

    required property var modelData
    required property int index

    signal editRequested(int index)

    objectName: "systemParameterCard"
    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: modelData.label + ", " + (modelData.isBoolean ? (modelData.switchOn ? "aktif" : "nonaktif")
                                                                   : modelData.displayValue)
    Accessible.onPressAction: clicked()
    onClicked: editRequested(index)
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 12
        color: AppTheme.colors.surfaceContainerLow
        border.width: 1
        border.color: AppTheme.colors.outlineVariant

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: card.down ? 0.10 : card.hovered ? 0.05 : 0
        }

        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: ColumnLayout {
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Label {
                    objectName: "systemParameterLabel"
                    Layout.fillWidth: true
                    text: card.modelData.label
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(15, Font.Bold)
                    color: AppTheme.colors.primary
                }

                Switch {
                    objectName: "systemParameterSwitch"
                    visible: card.modelData.isBoolean
                    checked: card.modelData.switchOn
                    focusPolicy: Qt.NoFocus
                    Accessible.name: card.modelData.label
                    Accessible.onPressAction: card.editRequested(card.index)
                    onToggled: {
                        card.editRequested(card.index)
                        // The switch shows the service's value until its
                        // answer replaces the list.
                        checked = Qt.binding(() => card.modelData.switchOn)
                    }
                }

                Label {
                    objectName: "systemParameterValue"
                    visible: !card.modelData.isBoolean
                    text: card.modelData.displayValue
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(15, Font.Bold)
                    color: AppTheme.colors.primary
                }

                AppIcon {
                    visible: !card.modelData.isBoolean
                    name: "edit"
                    size: 16
                    color: AppTheme.colors.primary
                }
            }

            Label {
                objectName: "systemParameterFullText"
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.modelData.fullText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(14)
                color: AppTheme.colors.onSurface
            }

            Label {
                objectName: "systemParameterDescription"
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.modelData.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(12.5)
                color: AppTheme.colors.onSurfaceVariant
            }

            Label {
                objectName: "systemParameterChange"
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.modelData.changeLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(11.5)
                color: AppTheme.colors.onSurfaceVariant
            }
    }
}
