import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// "Pencarian Ayat": finds verses by a word or phrase and opens a result's
// chapter in the reader. Pushed as a page; no properties, no result. The
// field starts empty each time while the last search's outcome stays shown.
Page {
    id: page

    objectName: "searchScreen"
    title: "Pencarian Ayat"
    // Escape and Alt+Left go back as the back button does.
    AppShortcuts.onBackRequested: AppNavigator.pop()

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        onBackRequested: AppNavigator.pop()
    }

    SearchScreenState {
        id: search
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760

        ColumnLayout {
            spacing: 0

            Item {
                Layout.fillWidth: true
                implicitHeight: bar.implicitHeight + 24

                RowLayout {
                    id: bar

                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8

                    TextField {
                        id: field

                        objectName: "searchField"
                        Layout.fillWidth: true
                        focus: true
                        leftPadding: 44
                        placeholderText: "Kata apa yang anda cari"
                        font: AppTheme.bodyFont(16)
                        Accessible.name: "Kata apa yang anda cari"
                        onTextEdited: search.edit(field.text)
                        onAccepted: search.search()

                        AppIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            name: "search"
                        }
                    }

                    RoundButton {
                        id: searchButton

                        objectName: "searchButton"
                        Layout.preferredWidth: 48
                        Layout.preferredHeight: 48
                        Accessible.name: "Cari ayat"
                        Accessible.onPressAction: search.search()
                        onClicked: search.search()

                        contentItem: AppIcon {
                            name: "search"
                            color: AppTheme.colors.onPrimary
                        }

                        background: Rectangle {
                            radius: width / 2
                            color: AppTheme.colors.primary

                            // Hover, focus and press tints of the icon colour.
                            Rectangle {
                                anchors.fill: parent
                                radius: parent.radius
                                color: AppTheme.colors.onPrimary
                                opacity: searchButton.down ? 0.12
                                         : searchButton.hovered || searchButton.visualFocus ? 0.08 : 0
                            }

                            FocusRing {
                                shown: searchButton.visualFocus
                                shapeRadius: parent.radius
                            }
                        }
                    }
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: AppTheme.colors.outlineVariant
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator {
                    objectName: "searchProgress"
                    anchors.centerIn: parent
                    running: visible
                    visible: search.body === SearchScreenState.Loading
                }

                Label {
                    objectName: "searchError"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 48)
                    visible: search.body === SearchScreenState.Error
                    text: search.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: AppTheme.bodyFont(16)
                    color: AppTheme.colors.error
                }

                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 12
                    visible: search.body === SearchScreenState.Empty

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "search_off"
                        size: 64
                        color: AppTheme.colors.outline
                    }

                    Label {
                        objectName: "searchEmptyText"
                        width: parent.width
                        text: search.emptyText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font: AppTheme.bodyFont(16)
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }

                Flickable {
                    anchors.fill: parent
                    visible: search.body === SearchScreenState.Results
                    contentHeight: rows.height
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    ScrollBar.vertical: ScrollBar {}

                    Column {
                        id: rows

                        width: parent.width

                        Repeater {
                            id: resultRows

                            model: search.results

                            delegate: ArchiveRow {
                                required property var modelData
                                required property int index

                                objectName: "searchResult" + index
                                title: modelData.title
                                subtitle: modelData.text
                                subtitleLines: 100
                                titleFont: AppTheme.bodyFont(15, Font.Bold)
                                titleColor: AppTheme.colors.primary
                                subtitleFont: AppTheme.bodyFont(14)
                                subtitleLineHeight: 1.4
                            }

                            onItemAdded: (index, item) => item.activated.connect(() => search.open(index))
                        }
                    }
                }
            }
        }
    }
}
