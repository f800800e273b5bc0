import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The join screen: the user types a group's join code; "Lanjut" or Enter
// opens the code's preview in place of this screen.
Page {
    id: screen

    objectName: "joinGroupScreen"
    title: "Gabung Grup OVL"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    JoinGroupScreenState {
        id: joinGroup
    }

    StackView.onActivated: codeField.forceActiveFocus()

    header: JoinAppBar {
        title: screen.title
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        pageWidth: PageWidth.Form
        padding: frame.isTablet ? -1 : 24

        Column {
            width: parent.width
            spacing: 20

            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Gabung ke grup baca dengan QR atau kode gabung dari anggota grup."
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(15)
                color: AppTheme.colors.onSurfaceVariant
            }

            Label {
                width: parent.width
                topPadding: 8
                wrapMode: Text.Wrap
                text: "Masukkan Kode Gabung"
                textFormat: Text.PlainText
                font: AppTheme.titleFont(18)
                color: AppTheme.displayTextColor
            }

            TextField {
                id: codeField

                objectName: "codeField"
                width: parent.width
                placeholderText: "XXXX-XXXX"
                Accessible.name: "Kode Gabung"
                maximumLength: joinGroup.maxCodeLength
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
                font.family: "Roboto Mono"
                font.pixelSize: 22
                font.bold: true
                font.letterSpacing: 4
                onAccepted: joinGroup.openCode(codeField.text)
            }

            FilledButton {
                objectName: "continueButton"
                width: parent.width
                implicitHeight: 48
                text: "Lanjut"
                onClicked: joinGroup.openCode(codeField.text)
            }
        }
    }
}
