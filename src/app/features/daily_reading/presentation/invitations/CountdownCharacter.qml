import QtQuick
import QtQuick.Controls
import Orvelia

// One character of a countdown, bold in the error colour. A digit stands
// in a cell as wide as the widest digit, so that the text does not shift
// as it counts down.
Label {
    id: character

    property string glyph

    readonly property bool digit: glyph >= "0" && glyph <= "9"

    width: digit ? digits.widest : implicitWidth
    text: glyph
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    font: AppTheme.bodyFont(13, Font.Bold)
    color: AppTheme.colors.error

    Accessible.ignored: true

    FontMetrics {
        id: digits

        readonly property real widest: Math.max(advanceWidth("0"), advanceWidth("1"), advanceWidth("2"),
                                                advanceWidth("3"), advanceWidth("4"), advanceWidth("5"),
                                                advanceWidth("6"), advanceWidth("7"), advanceWidth("8"),
                                                advanceWidth("9"))

        font: character.font
    }
}
