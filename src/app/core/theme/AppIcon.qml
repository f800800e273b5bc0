import QtQuick
import Orvelia

// A Material icon from the shipped icon fonts, chosen by its name ("home",
// drawn through the font's ligatures) or by its code point.
Text {
    id: icon

    property string name
    property int codepoint: 0
    property bool outlined: false
    property real size: 24

    text: codepoint > 0 ? String.fromCodePoint(codepoint) : name
    textFormat: Text.PlainText
    font.family: outlined ? AppTheme.outlinedIconFontFamily : AppTheme.iconFontFamily
    font.pixelSize: size
    color: AppTheme.colors.onSurfaceVariant
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter

    Accessible.ignored: true
}
