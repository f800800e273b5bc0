import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One pending invitation: who invites into which group, "Lihat Grup",
// "Tolak" with a reason and "Terima". Closes with true once answered.
Page {
    id: screen

    property string inviteId
    property string groupId
    property string invitedByName
    property string groupName
    property string description

    objectName: "invitationDetailScreen"
    title: "Detail Undangan"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    InvitationDetailBlankScreenState {
        id: invitation

        inviteId: screen.inviteId
        groupId: screen.groupId
        onAnswered: AppNavigator.pop(true)
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
        Material.background: AppTheme.colors.surface
        Material.foreground: AppTheme.colors.primary
        Material.elevation: 0

        IconButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            iconColor: AppTheme.colors.primary
            label: "Kembali"
            onClicked: AppNavigator.pop()
        }

        Label {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 120)
            text: screen.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.titleFont(22)
            color: AppTheme.colors.primary
        }
    }

    BusyIndicator {
        objectName: "busyIndicator"
        anchors.centerIn: parent
        running: invitation.busy
        visible: running
    }

    TabletPage {
        objectName: "invitationPage"
        anchors.fill: parent
        visible: !invitation.busy
        pageWidth: PageWidth.Content
        padding: 0

        Column {
            x: 24
            width: parent.width - 48
            topPadding: 16
            bottomPadding: 16
            spacing: 12

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 88
                height: 88
                radius: width / 2
                color: AppTheme.colors.primaryContainer

                AppIcon {
                    anchors.centerIn: parent
                    name: "mark_email_unread"
                    size: 44
                    color: AppTheme.colors.onPrimaryContainer
                }
            }

            Label {
                width: parent.width
                topPadding: 8
                text: "Undangan dari:"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: AppTheme.bodyFont(14)
                color: AppTheme.colors.onSurfaceVariant
            }

            Label {
                objectName: "invitedByName"
                width: parent.width
                text: screen.invitedByName
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: AppTheme.bodyFont(20, Font.Bold)
                color: AppTheme.bodyTextColor
            }

            Label {
                width: parent.width
                topPadding: 8
                text: "Untuk bergabung ke grup:"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: AppTheme.bodyFont(14)
                color: AppTheme.colors.onSurfaceVariant
            }

            Label {
                objectName: "groupName"
                width: parent.width
                text: screen.groupName
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: AppTheme.titleFont(26)
                color: AppTheme.displayTextColor
            }

            Rectangle {
                objectName: "descriptionBox"
                width: parent.width
                visible: screen.description.length > 0
                implicitHeight: descriptionText.implicitHeight + 32
                radius: 12
                color: AppTheme.colors.surfaceContainerLow
                border.width: 1
                border.color: AppTheme.colors.outlineVariant

                Label {
                    id: descriptionText

                    x: 16
                    y: 16
                    width: parent.width - 32
                    text: screen.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: AppTheme.bodyFontFamily
                    font.pixelSize: 15
                    font.italic: true
                    color: AppTheme.bodyTextColor
                }
            }

            FilledButton {
                id: viewGroupButton

                objectName: "viewGroupButton"
                width: parent.width
                implicitHeight: 48
                text: "Lihat Grup"
                font: AppTheme.bodyFont(15, Font.Bold)
                cornerRadius: 12
                containerColor: AppTheme.brand.navy
                labelColor: AppTheme.brand.onNavy
                onClicked: invitation.openGroupPreview()

                contentItem: IconLabelRow {
                    iconName: "group"
                    text: viewGroupButton.text
                    color: AppTheme.brand.onNavy
                    iconColor: AppTheme.brand.onNavy
                }
            }

            RowLayout {
                width: parent.width
                spacing: 12

                Button {
                    id: rejectButton

                    objectName: "rejectButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Tolak"
                    font: AppTheme.bodyFont(15, Font.Bold)
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: {
                        invitation.prepareRejection()
                        rejectDialog.open()
                    }

                    contentItem: Label {
                        text: rejectButton.text
                        textFormat: Text.PlainText
                        font: rejectButton.font
                        color: AppTheme.colors.error
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    background: Rectangle {
                        implicitHeight: 48
                        radius: 12
                        color: "transparent"
                        border.width: 1
                        border.color: AppTheme.colors.error

                        FocusRing {
                            shown: rejectButton.visualFocus
                            shapeRadius: parent.radius
                        }
                    }
                }

                FilledButton {
                    objectName: "acceptButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    cornerRadius: 12
                    text: "Terima"
                    font: AppTheme.bodyFont(15, Font.Bold)
                    containerColor: AppTheme.successColor
                    labelColor: AppTheme.onFill(AppTheme.successColor)
                    onClicked: invitation.acceptInvitation()
                }
            }
        }
    }

    // The reason for declining; only its own buttons (or Escape, as "Batal")
    // close it.
    Popup {
        id: rejectDialog

        objectName: "rejectDialog"
        anchors.centerIn: parent
        width: Math.min(AppTheme.dialogMaxWidth, Math.max(AppTheme.dialogMinWidth, screen.width - 48))
        padding: 24
        bottomPadding: 12
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape

        onOpened: reasonField.forceActiveFocus()

        background: Rectangle {
            radius: 28
            color: AppTheme.colors.surfaceContainerHigh
        }

        Column {
            width: rejectDialog.availableWidth
            spacing: 16

            Label {
                width: rejectDialog.availableWidth
                text: "Alasan Menolak Undangan"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(20, Font.Bold)
                color: AppTheme.colors.onSurface
            }

            // Up to three lines show; a longer reason scrolls.
            ScrollView {
                width: rejectDialog.availableWidth
                height: Math.min(reasonField.implicitHeight,
                                 reasonField.topPadding + reasonField.bottomPadding + 3 * reasonMetrics.lineSpacing)

                TextArea {
                    id: reasonField

                    objectName: "reasonField"
                    placeholderText: "Tuliskan alasan Anda di sini..."
                    Accessible.name: "Alasan menolak undangan"
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    // Tab leaves the field for the buttons.
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: rejectCancel
                    text: invitation.reason
                    onTextChanged: invitation.reason = text
                }
            }

            FontMetrics {
                id: reasonMetrics

                font: reasonField.font
            }

            Row {
                anchors.right: parent.right
                spacing: 8

                TextButton {
                    id: rejectCancel

                    objectName: "rejectCancel"
                    text: "Batal"
                    onClicked: rejectDialog.close()
                }

                FilledButton {
                    objectName: "rejectSubmit"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: 40
                    cornerRadius: 12
                    text: "Kirim & Tolak"
                    font: AppTheme.bodyFont(15, Font.Bold)
                    containerColor: AppTheme.colors.error
                    labelColor: AppTheme.colors.onError
                    onClicked: {
                        if (invitation.submitRejection())
                            rejectDialog.close()
                    }
                }
            }
        }
    }
}
