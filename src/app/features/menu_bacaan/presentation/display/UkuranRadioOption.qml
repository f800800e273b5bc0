import QtQuick
import QtQuick.Controls
import Orvelia

// One size of the display settings: a radio row, selected while it is the
// size in use; choosing it puts it in use. Up and Down move between rows.
RadioButton {
    id: option

    required property var modelData
    required property int index

    objectName: "ukuranOption" + index
    // Shown as selected from the size in use only: a click asks for the
    // change, the notifier's answer selects the row.
    checkable: false
    checked: UkuranTampilanNotifier.ukuran === modelData.value
    text: modelData.label
    font: AppTheme.bodyFont(16)
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: UkuranTampilanNotifier.setUkuran(modelData.value)

    onClicked: UkuranTampilanNotifier.setUkuran(modelData.value)
    Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
    Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)

    contentItem: Label {
        leftPadding: option.indicator.width + option.spacing
        text: option.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font: option.font
        color: AppTheme.colors.onSurface
    }
}
