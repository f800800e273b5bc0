import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia
import Orvelia.Pdf

// The tutorial PDF, full screen, one page at a time: swiped sideways or
// moved with the previous and next buttons around the page counter; the
// close button at the top right returns to the page below.
Rectangle {
    id: screen

    // The local PDF file.
    property string file

    objectName: "tutorialPdfScreen"
    color: AppTheme.colors.surfaceContainerHighest
    focus: true
    Keys.onEscapePressed: AppNavigator.pop()
    Keys.onLeftPressed: previous.clicked()
    Keys.onRightPressed: next.clicked()

    TutorialPdfScreenState {
        id: pdf

        file: screen.file
    }

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 900)
        height: parent.height
        spacing: 0

        IconButton {
            objectName: "tutorialPdfClose"
            Layout.alignment: Qt.AlignRight
            Layout.margins: 8
            iconName: "close"
            iconColor: AppTheme.colors.primary
            label: "Tutup"
            onClicked: AppNavigator.pop()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            SwipeView {
                id: pageList

                objectName: "tutorialPdfPages"
                anchors.fill: parent
                clip: true
                opacity: pdf.pages > 0 ? 1 : 0
                onCurrentIndexChanged: pdf.pageShown(currentIndex + 1)

                Behavior on opacity {
                    NumberAnimation { duration: 1000 }
                }

                Repeater {
                    model: pdf.pages
                    onItemAdded: (index, item) => item.viewer = pdf

                    // One page of the PDF, as large as fits.
                    delegate: Item {
                        id: pageItem

                        required property int index
                        // The viewer whose document the page belongs to.
                        property TutorialPdfScreenState viewer: null

                        TutorialPdfPageItem {
                            objectName: "tutorialPdfPage"
                            anchors.fill: parent
                            anchors.margins: 12
                            viewer: pageItem.viewer
                            page: pageItem.index
                            Accessible.role: Accessible.Graphic
                            Accessible.name: "Halaman " + (pageItem.index + 1)
                        }
                    }
                }
            }

            BusyIndicator {
                objectName: "tutorialPdfLoading"
                anchors.centerIn: parent
                visible: pdf.pages === 0 && !pdf.failed
                running: visible
                Material.accent: AppTheme.colors.primary
            }

            Label {
                objectName: "tutorialPdfError"
                anchors.centerIn: parent
                visible: pdf.failed
                text: "PDF tidak bisa dibuka."
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(16)
                color: AppTheme.colors.onSurface
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 16

            TutorialPageButton {
                id: previous

                objectName: "tutorialPdfPrevious"
                iconName: "chevron_left"
                label: "Halaman sebelumnya"
                filled: false
                enabled: pdf.canGoPrevious
                onClicked: {
                    if (pdf.canGoPrevious)
                        pageList.decrementCurrentIndex()
                }
            }

            Label {
                objectName: "tutorialPdfCounter"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: pdf.counterText
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(16, Font.DemiBold)
                color: AppTheme.colors.primary
            }

            TutorialPageButton {
                id: next

                objectName: "tutorialPdfNext"
                iconName: "chevron_right"
                label: "Halaman berikutnya"
                filled: true
                enabled: pdf.canGoNext
                onClicked: {
                    if (pdf.canGoNext)
                        pageList.incrementCurrentIndex()
                }
            }
        }
    }
}
