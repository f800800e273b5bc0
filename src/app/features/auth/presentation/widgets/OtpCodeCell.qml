import QtQuick
import QtQuick.Controls
import Orvelia

// One cell of the OTP code field: the digit typed at its place, scaled in
// as it appears; a 2-pixel primary border when it holds a digit or is the
// place of the next one.
Rectangle {
    id: cell

    // The cell's place in the code, from 1.
    property int place: 1
    property string digit
    property bool current: false

    implicitWidth: 56
    implicitHeight: 64
    radius: 12
    color: AppTheme.colors.surfaceContainerLow
    border.width: current || digit.length > 0 ? 2 : 1
    border.color: current || digit.length > 0
                  ? AppTheme.colors.primary
                  : Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.35)

    Accessible.role: Accessible.StaticText
    Accessible.name: "Digit ke-" + place + " kode OTP"
    Accessible.description: digit.length > 0 ? digit : "kosong"

    onDigitChanged: {
        if (digit.length > 0)
            appear.restart()
    }

    Label {
        id: label

        anchors.centerIn: parent
        text: cell.digit
        textFormat: Text.PlainText
        font: AppTheme.bodyFont(28, Font.Bold)
        color: AppTheme.colors.primary
        // The cell speaks for its digit.
        Accessible.ignored: true
    }

    NumberAnimation {
        id: appear

        target: label
        property: "scale"
        from: 0
        to: 1
        duration: 180
        // The ease-in curve: cubic (0.42, 0), (1, 1).
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 1, 1, 1, 1]
    }
}
