import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// Adds one person to a group by WhatsApp number: the arrow checks the
// number; the box below says whether it has an account and holds the
// invitation message and "Undang". The state decides everything.
Page {
    id: screen

    property string groupId

    objectName: "addMemberScreen"
    title: "Tambah Anggota Baru"

    background: Rectangle {
        color: AppTheme.colors.surface

        // A tap outside a field takes the keyboard focus away.
        TapHandler {
            objectName: "focusReleaseTap"
            onTapped: screen.forceActiveFocus()
        }
    }

    AddMemberScreenState {
        id: addMember

        groupId: screen.groupId
    }

    StackView.onActivated: phoneField.forceActiveFocus()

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

    TabletPage {
        anchors.fill: parent
        pageWidth: PageWidth.Content
        padding: 24

        Column {
            width: parent.width
            spacing: 20

            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.pixelSize: 15
                lineHeight: 1.5
                color: AppTheme.bodyTextColor
                text: "Masukkan nomor WhatsApp anggota baru atau pilih dari daftar kontak Anda untuk bergabung dengan grup OVL ini."
            }

            RowLayout {
                width: parent.width
                spacing: 12

                TextField {
                    id: phoneField

                    objectName: "phoneField"
                    Layout.fillWidth: true
                    placeholderText: "Nomor WhatsApp"
                    Accessible.name: "Nomor WhatsApp"
                    Accessible.description: "Contoh: 081234567890"
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    leftPadding: 44
                    text: addMember.phoneText
                    onTextEdited: addMember.phoneText = text
                    onAccepted: addMember.checkPhoneNumber()

                    AppIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "phone"
                        size: 20
                    }
                }

                Item {
                    implicitWidth: 56
                    implicitHeight: 56

                    BusyIndicator {
                        objectName: "checkingIndicator"
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        running: addMember.checking
                        visible: running
                    }

                    IconButton {
                        objectName: "checkButton"
                        anchors.fill: parent
                        visible: !addMember.checking
                        iconName: "arrow_forward"
                        iconColor: AppTheme.brand.onNavy
                        focusColor: AppTheme.brand.gold
                        label: "Periksa nomor"
                        onClicked: addMember.checkPhoneNumber()

                        background: Rectangle {
                            radius: width / 2
                            color: AppTheme.brand.navy
                        }
                    }
                }
            }

            Label {
                width: parent.width
                text: "Contoh: 081234567890"
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: AppTheme.colors.onSurfaceVariant
            }

            Rectangle {
                id: outcomeBox

                readonly property bool registered: addMember.outcome === "registered"
                readonly property color tone: registered ? AppTheme.successColor : AppTheme.warningColor

                objectName: "outcomeBox"
                width: parent.width
                visible: addMember.outcome !== "none"
                implicitHeight: outcomeColumn.implicitHeight + 32
                radius: 16
                color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.5)

                Column {
                    id: outcomeColumn

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    RowLayout {
                        width: parent.width
                        spacing: 10

                        AppIcon {
                            name: outcomeBox.registered ? "check_circle" : "info"
                            color: outcomeBox.tone
                        }

                        Label {
                            objectName: "outcomeText"
                            Layout.fillWidth: true
                            text: addMember.outcomeText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppTheme.bodyFont(15, Font.Bold)
                            color: AppTheme.bodyTextColor
                        }
                    }

                    Label {
                        text: "Pesan Undangan:"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(13, Font.Bold)
                        color: AppTheme.bodyTextColor
                    }

                    TextArea {
                        objectName: "messageField"
                        width: parent.width
                        Accessible.name: "Pesan Undangan"
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        text: addMember.messageText
                        onTextChanged: addMember.messageText = text
                        onActiveFocusChanged: {
                            if (activeFocus)
                                selectAll()
                        }

                        background: Rectangle {
                            radius: 8
                            color: AppTheme.colors.surfaceContainerLow
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 8
                        visible: !outcomeBox.registered && addMember.inviteLink !== ""

                        Label {
                            width: parent.width
                            text: "Silahkan klik link berikut ini untuk bergabung:"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppTheme.bodyFont(14, Font.Bold)
                            color: AppTheme.bodyTextColor
                        }

                        TextEdit {
                            objectName: "inviteLink"
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WrapAnywhere
                            textFormat: TextEdit.PlainText
                            text: addMember.inviteLink
                            font.pixelSize: 14
                            font.bold: true
                            font.underline: true
                            color: AppTheme.colors.primary
                            Accessible.name: "Tautan undangan"
                        }

                        Label {
                            width: parent.width
                            text: "*###!!! Jangan Ubah Isi Pesan Ini !!!###*"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppTheme.bodyFont(12, Font.Bold)
                            color: AppTheme.bodyTextColor
                        }
                    }

                    FilledButton {
                        objectName: "inviteButton"
                        width: parent.width
                        text: "Undang"
                        font: AppTheme.bodyFont(16, Font.Bold)
                        containerColor: AppTheme.brand.navy
                        labelColor: AppTheme.brand.onNavy
                        onClicked: addMember.sendInvitation()
                    }
                }
            }
        }
    }
}
