import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The preview of a join code: who invites to which group, whether the code
// can be used, and the answers the state allows. The state decides
// everything; the page only lays it out.
Page {
    id: page

    required property string code

    objectName: "joinCodeDetailScreen"
    title: "Detail Undangan"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    JoinCodeDetailScreenState {
        id: detail

        code: page.code
    }

    // Leaving the navigator, however it happens: replies that arrive later
    // are dropped.
    StackView.onRemoved: detail.close()

    header: JoinAppBar {
        title: page.title
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: detail.loading
        visible: running
    }

    // A preview that could not be loaded.
    ColumnLayout {
        objectName: "messageView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        visible: !detail.loading && detail.errorMessage !== ""

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "info"
            size: 48
            color: AppTheme.colors.onSurfaceVariant
        }

        Label {
            objectName: "messageText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: detail.errorMessage
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(15)
            color: AppTheme.bodyTextColor
        }

        OutlinedButton {
            objectName: "messageBackButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Kembali"
            onClicked: AppNavigator.pop()
        }
    }

    TabletPage {
        id: frame

        objectName: "previewBody"
        anchors.fill: parent
        pageWidth: PageWidth.Form
        padding: frame.isTablet ? -1 : 24
        visible: !detail.loading && detail.errorMessage === "" && detail.hasPreview

        Column {
            width: parent.width
            spacing: 16

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                radius: 40
                color: AppTheme.colors.primaryContainer

                AppIcon {
                    anchors.centerIn: parent
                    name: "mark_email_unread"
                    size: 40
                    color: AppTheme.colors.onPrimaryContainer
                }
            }

            Column {
                width: parent.width
                spacing: 4

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Undangan dari:"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Label {
                    objectName: "inviterName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: detail.inviterName
                    textFormat: Text.PlainText
                    font: AppTheme.titleFont(20)
                    color: AppTheme.displayTextColor
                }
            }

            Column {
                width: parent.width
                spacing: 4

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Untuk bergabung ke grup:"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Label {
                    objectName: "groupName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: detail.groupName
                    textFormat: Text.PlainText
                    font: AppTheme.titleFont(24)
                    color: AppTheme.displayTextColor
                }
            }

            Rectangle {
                objectName: "descriptionBox"
                width: parent.width
                visible: detail.description !== ""
                implicitHeight: descriptionText.implicitHeight + 24
                radius: 12
                color: "transparent"
                border.color: AppTheme.colors.outlineVariant

                Label {
                    id: descriptionText

                    objectName: "descriptionText"
                    x: 12
                    y: 12
                    width: parent.width - 24
                    wrapMode: Text.Wrap
                    text: detail.description
                    textFormat: Text.PlainText
                    font.family: AppTheme.bodyFontFamily
                    font.pixelSize: 14
                    font.italic: true
                    color: AppTheme.bodyTextColor
                }
            }

            Rectangle {
                objectName: "statusNotice"
                width: parent.width
                visible: detail.statusNotice !== ""
                implicitHeight: statusText.implicitHeight + 24
                radius: 12
                color: Qt.rgba(GroupColors.warning.r, GroupColors.warning.g, GroupColors.warning.b, 0.14)

                RowLayout {
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 10

                    AppIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "warning"
                        size: 20
                        color: GroupColors.warning
                    }

                    Label {
                        id: statusText

                        objectName: "statusText"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: detail.statusNotice
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(14)
                        color: AppTheme.bodyTextColor
                    }
                }
            }

            FilledButton {
                objectName: "viewGroupButton"
                width: parent.width
                implicitHeight: 48
                visible: detail.canViewGroup
                enabled: !detail.accepting
                containerColor: AppTheme.brand.navy
                labelColor: AppTheme.brand.onNavy
                text: "Lihat Grup"
                onClicked: detail.viewGroup()
            }

            FilledButton {
                objectName: "openGroupButton"
                width: parent.width
                implicitHeight: 48
                visible: detail.canOpenGroup
                containerColor: AppTheme.brand.navy
                labelColor: AppTheme.brand.onNavy
                text: "Buka Grup"
                onClicked: detail.openGroup()
            }

            RowLayout {
                objectName: "answerRow"
                width: parent.width
                spacing: 12
                visible: detail.canAnswer

                OutlinedButton {
                    objectName: "declineButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    enabled: !detail.accepting
                    labelColor: AppTheme.colors.error
                    text: "Tolak"
                    onClicked: detail.decline()
                }

                FilledButton {
                    objectName: "acceptButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    enabled: !detail.accepting
                    containerColor: AppTheme.successColor
                    labelColor: AppTheme.onFill(AppTheme.successColor)
                    // While accepting the spinner stands in for the text.
                    text: detail.accepting ? "" : "Terima"
                    Accessible.name: "Terima"
                    onClicked: detail.acceptCode()

                    BusyIndicator {
                        objectName: "acceptSpinner"
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        running: detail.accepting
                        visible: running
                    }
                }
            }
        }
    }
}
