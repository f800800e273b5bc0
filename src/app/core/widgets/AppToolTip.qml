import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A tooltip whose text is always shown as written, never as markup: for a
// text that is not a fixed literal (a destination's label, a state's text).
//
//     AppToolTip { text: button.label; visible: button.hovered }
ToolTip {
    id: tip

    delay: 500

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.Material.toolTextColor
    }
}
