import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// A labelled, outlined field of the user editor with an icon before the
// text; with `multiLine` it takes up to three lines.
ColumnLayout {
    id: field

    property string label
    property string iconName
    property bool multiLine: false
    property string text
    property int inputMethodHints: Qt.ImhNone

    signal textEdited(string text)

    Layout.fillWidth: true
    spacing: 4

    Label {
        text: field.label
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(13, Font.Medium)
        color: AppTheme.colors.primary
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Math.max(52, input.implicitHeight + 28)
        radius: 12
        color: "transparent"
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? AppTheme.colors.primary : AppTheme.colors.outline

        // The icon stands level with the text: with the only line, or with the
        // first one of several.
        AppIcon {
            objectName: "editorFieldIcon"
            x: 14
            y: field.multiLine ? input.y + input.topPadding + (lineMetrics.lineSpacing - height) / 2
                               : (parent.height - height) / 2
            name: field.iconName
        }

        FontMetrics {
            id: lineMetrics

            font: input.font
        }

        TextArea {
            id: input

            objectName: "editorFieldInput"
            x: 46
            y: 4
            width: parent.width - 56
            height: parent.height - 8
            text: field.text
            wrapMode: field.multiLine ? TextEdit.Wrap : TextEdit.NoWrap
            verticalAlignment: field.multiLine ? TextEdit.AlignTop : TextEdit.AlignVCenter
            textFormat: TextEdit.PlainText
            font: AppTheme.bodyFont(16)
            color: AppTheme.colors.onSurface
            inputMethodHints: field.inputMethodHints
            background: null
            topPadding: 10
            bottomPadding: 10
            Accessible.name: field.label
            KeyNavigation.priority: KeyNavigation.BeforeItem
            Keys.onTabPressed: event => {
                event.accepted = false
                nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
            }
            Keys.onReturnPressed: event => {
                if (!field.multiLine || lineCount >= 3)
                    event.accepted = true
                else
                    event.accepted = false
            }
            onTextChanged: {
                if (activeFocus)
                    field.textEdited(text)
            }
        }
    }
}
