import QtQuick
import QtQuick.Controls
import Orvelia

// One cell of the OTP code field: the digit typed at its place, scaled in
// as it appears; a 2-pixel primary border when it holds a digit or is the
// place of the next one.
Rectangle {
    id: cell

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

    onDigitChanged: {
        if (digit.length > 0)
            appear.restart()
    }

    Label {
        id: label

        anchors.centerIn: parent
        text: cell.digit
        font: AppTheme.bodyFont(28, Font.Bold)
        color: AppTheme.colors.primary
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
