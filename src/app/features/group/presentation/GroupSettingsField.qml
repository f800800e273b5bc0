import QtQuick
import QtQuick.Controls
import Orvelia

// A one-line field of the group settings; `numeric` takes digits only and
// offers the number keys.
TextField {
    id: settingsField

    property bool numeric: false

    leftPadding: 12
    rightPadding: 12
    topPadding: 12
    bottomPadding: 12
    selectByMouse: true
    color: enabled ? AppTheme.colors.onSurface : AppTheme.colors.onSurfaceVariant
    inputMethodHints: numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
    validator: numeric ? digitsOnly : null
    // A long text set from outside shows its beginning.
    onTextChanged: if (!activeFocus) cursorPosition = 0

    RegularExpressionValidator {
        id: digitsOnly

        regularExpression: /[0-9]*/
    }

    background: GroupSettingsFieldBackground {
        field: settingsField
    }
}
