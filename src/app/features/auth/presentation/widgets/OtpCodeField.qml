import QtQuick
import Orvelia

// The 4-digit OTP code field: one hidden text input that takes the typing
// (digits only, through OtpCodeValidator) and four cells that show it.
// `edited` reports each change made by the user.
FocusScope {
    id: field

    readonly property alias text: input.text

    signal edited(string text)

    implicitWidth: cells.implicitWidth
    implicitHeight: cells.implicitHeight
    activeFocusOnTab: true

    // The input below speaks for the field.
    Accessible.ignored: true

    TextInput {
        id: input

        objectName: "otpCodeInput"
        Accessible.role: Accessible.EditableText
        Accessible.name: "Kode OTP"
        Accessible.description: "Masukkan 4 digit kode OTP"
        anchors.fill: parent
        focus: true
        opacity: 0
        cursorVisible: false
        color: "transparent"
        selectByMouse: false
        maximumLength: 4
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        validator: OtpCodeValidator {}
        onTextEdited: field.edited(text)
    }

    Row {
        id: cells

        spacing: 12

        OtpCodeCell {
            place: 1
            digit: input.text.charAt(0)
            current: input.activeFocus && input.text.length === 0
        }
        OtpCodeCell {
            place: 2
            digit: input.text.charAt(1)
            current: input.activeFocus && input.text.length === 1
        }
        OtpCodeCell {
            place: 3
            digit: input.text.charAt(2)
            current: input.activeFocus && input.text.length === 2
        }
        OtpCodeCell {
            place: 4
            digit: input.text.charAt(3)
            current: input.activeFocus && input.text.length >= 3
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: input.forceActiveFocus()
    }
}
