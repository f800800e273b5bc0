import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The dialog in which an integer, a text or a version parameter is typed:
// its label as title, the value with its unit after the field, the bounds
// (shown, not enforced) under it, and "Batal" and "Simpan". An integer
// field takes digits only; a text takes up to four lines.
AdminDialog {
    id: dialog

    // The parameter being edited, by key.
    property string key: ""
    property var spec: ({})
    readonly property bool multiLine: spec.kind === "text"

    signal submitted(string key, string text)

    function ask(parameterKey, dialogSpec) {
        key = parameterKey
        spec = dialogSpec
        title = dialogSpec.title
        singleLine.text = dialogSpec.text
        multiLineField.text = dialogSpec.text
        open()
    }

    objectName: "systemParameterEditDialog"
    onOpened: (multiLine ? multiLineField : singleLine).forceActiveFocus()
    onAccepted: submitted(key, (multiLine ? multiLineField.text : singleLine.text).trim())

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TextField {
                id: singleLine

                objectName: "systemParameterField"
                Layout.fillWidth: true
                visible: !dialog.multiLine
                placeholderText: dialog.spec.hint ?? ""
                inputMethodHints: dialog.spec.kind === "version" ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly
                validator: RegularExpressionValidator {
                    regularExpression: dialog.spec.kind === "integer" ? /[0-9]*/ : /.*/
                }
                Accessible.name: dialog.title
            }

            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(multiLineField.implicitHeight, 4 * multiLineField.font.pixelSize * 1.5 + 24)
                visible: dialog.multiLine

                TextArea {
                    id: multiLineField

                    objectName: "systemParameterTextArea"
                    wrapMode: TextEdit.Wrap
                    placeholderText: dialog.spec.hint ?? ""
                    Accessible.name: dialog.title
                }
            }

            Label {
                objectName: "systemParameterUnit"
                visible: text.length > 0
                text: dialog.spec.unit ?? ""
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(14)
                color: AppTheme.colors.onSurfaceVariant
            }
        }

        Label {
            objectName: "systemParameterRange"
            Layout.fillWidth: true
            visible: text.length > 0
            text: dialog.spec.rangeLine ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppTheme.bodyFont(12)
            color: AppTheme.colors.onSurfaceVariant
        }
    }

    footer: DialogActions {
        TextButton {
            objectName: "systemParameterCancel"
            text: "Batal"
            onClicked: dialog.reject()
        }
        TextButton {
            objectName: "systemParameterSave"
            text: "Simpan"
            onClicked: dialog.accept()
        }
    }
}
