import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The reader's choosers of version, book and chapter (widths 4 : 5 : 4) and
// the button that loads the chosen chapter again.
Pane {
    id: header

    property var typeNames: []
    property int typeIndex: -1
    property var bookNames: []
    property int bookIndex: -1
    property var chapterLabels: []
    property int chapterIndex: -1

    signal typeChosen(int index)
    signal bookChosen(int index)
    signal chapterChosen(int index)
    signal showVerses()

    padding: 8
    leftPadding: 12
    rightPadding: 12
    Material.background: AppTheme.colors.surface
    Material.elevation: 1

    RowLayout {
        anchors.fill: parent
        spacing: 6

        ReaderChooser {
            objectName: "typeChooser"
            Layout.fillWidth: true
            Layout.preferredWidth: 4
            hint: "Versi"
            model: header.typeNames
            currentIndex: header.typeIndex
            onActivated: index => header.typeChosen(index)
        }
        ReaderChooser {
            objectName: "bookChooser"
            Layout.fillWidth: true
            Layout.preferredWidth: 5
            hint: "Kitab"
            model: header.bookNames
            currentIndex: header.bookIndex
            onActivated: index => header.bookChosen(index)
        }
        ReaderChooser {
            objectName: "chapterChooser"
            Layout.fillWidth: true
            Layout.preferredWidth: 4
            hint: "Pasal"
            model: header.chapterLabels
            currentIndex: header.chapterIndex
            onActivated: index => header.chapterChosen(index)
        }

        AbstractButton {
            id: showButton

            objectName: "showVersesButton"
            implicitWidth: 40
            implicitHeight: 40
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Tampilkan Ayat"
            Accessible.role: Accessible.Button
            Accessible.onPressAction: clicked()
            onClicked: header.showVerses()

            background: Rectangle {
                radius: 8
                color: AppTheme.brand.navy
                border.width: showButton.visualFocus ? 2 : 0
                border.color: AppTheme.brand.gold
            }
            contentItem: AppIcon {
                name: "arrow_forward"
                size: 20
                color: AppTheme.brand.onNavy
            }

            AppToolTip {
                visible: showButton.hovered
                text: "Tampilkan Ayat"
            }
        }
    }
}
