import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// A group's join code for people who may invite: the QR picture, the code
// in monospace with a copy button, how it may be used, "Bagikan" and
// "Buat kode baru". A failed load leaves only its message.
Page {
    id: screen

    property string groupId
    property string groupName

    objectName: "joinCodeShareScreen"
    title: "QR & Kode Gabung"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    JoinCodeShareScreenState {
        id: share

        groupId: screen.groupId
        groupName: screen.groupName
        onRegenerationConfirmationRequested: regenerateDialog.open()
    }

    ConfirmDeleteDialog {
        id: regenerateDialog

        objectName: "regenerateDialog"
        title: "Buat kode baru?"
        message: "Kode & QR lama langsung tidak berlaku lagi."
        confirmText: "Buat kode baru"
        confirmContainerColor: AppTheme.colors.primary
        confirmLabelColor: AppTheme.colors.onPrimary
        onAnswered: (confirmed) => {
            if (confirmed)
                share.confirmRegeneration()
        }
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
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: share.loading
        visible: running
    }

    Label {
        objectName: "errorText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        visible: !share.loading && share.errorMessage !== ""
        text: share.errorMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: AppTheme.bodyFont(15)
        color: AppTheme.colors.onSurfaceVariant
    }

    TabletPage {
        objectName: "codePage"
        anchors.fill: parent
        visible: !share.loading && share.errorMessage === "" && share.hasCode
        pageWidth: PageWidth.Form
        padding: isTablet ? -1 : 24

        Column {
            width: parent.width
            spacing: 16

            Label {
                objectName: "groupName"
                width: parent.width
                text: screen.groupName
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: AppTheme.titleFont(24)
                color: AppTheme.displayTextColor
            }

            Label {
                width: parent.width
                text: "Minta calon anggota memindai QR ini atau memasukkan kode di menu Gabung."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: AppTheme.bodyFont(14)
                color: AppTheme.colors.onSurfaceVariant
            }

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 230 + 2 * border.width + 16
                height: width
                radius: 16
                color: AppTheme.isDark ? "white" : AppTheme.colors.surface
                border.width: 1
                border.color: AppTheme.colors.outlineVariant

                QrCodeView {
                    objectName: "qrCode"
                    anchors.centerIn: parent
                    width: 230
                    height: 230
                    margin: 10
                    value: share.qrValue
                    moduleColor: "black"
                    // Scanners need dark modules on a light ground: white in the dark theme.
                    backgroundColor: AppTheme.isDark ? "white" : AppTheme.colors.surface
                    opacity: share.used ? 0.25 : 1
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "QR kode gabung"
                }
            }

            RowLayout {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, implicitWidth)
                spacing: 4

                TextEdit {
                    objectName: "displayCode"
                    Layout.fillWidth: true
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    activeFocusOnPress: true
                    activeFocusOnTab: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.WrapAnywhere
                    horizontalAlignment: TextEdit.AlignHCenter
                    text: share.displayCode
                    font.family: share.codeFontFamily
                    font.pixelSize: 30
                    font.bold: true
                    font.letterSpacing: 4
                    color: share.used ? AppTheme.colors.onSurfaceVariant : AppTheme.colors.primary
                    selectionColor: AppTheme.colors.primaryContainer
                    selectedTextColor: AppTheme.colors.onPrimaryContainer
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Kode gabung " + text
                }

                IconButton {
                    objectName: "copyButton"
                    iconName: "content_copy"
                    iconColor: AppTheme.colors.primary
                    label: "Salin kode"
                    onClicked: share.copyCode()
                }
            }

            Rectangle {
                objectName: "singleUseNote"
                readonly property color tint: share.used ? AppTheme.colors.error : AppTheme.brand.gold

                width: parent.width
                visible: share.singleUse
                implicitHeight: singleUseText.implicitHeight + 24
                radius: 12
                color: Qt.rgba(tint.r, tint.g, tint.b, share.used ? 0.12 : 0.18)

                Label {
                    id: singleUseText

                    x: 12
                    y: 12
                    width: parent.width - 24
                    text: share.usageNote
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(14)
                    color: AppTheme.bodyTextColor
                }
            }

            Label {
                objectName: "usageNote"
                width: parent.width
                visible: !share.singleUse
                text: share.usageNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: AppTheme.bodyFont(14)
                color: AppTheme.colors.onSurfaceVariant
            }

            FilledButton {
                id: shareButton

                objectName: "shareButton"
                width: parent.width
                implicitHeight: 48
                enabled: !share.used
                text: "Bagikan"
                font: AppTheme.bodyFont(16, Font.Bold)
                containerColor: AppTheme.brand.navy
                labelColor: AppTheme.brand.onNavy
                onClicked: share.share()

                contentItem: IconLabelRow {
                    iconName: "share"
                    text: "Bagikan"
                    color: shareButton.enabled ? AppTheme.brand.onNavy : AppTheme.colors.onSurfaceVariant
                    iconColor: color
                }
            }

            Button {
                id: regenerateButton

                objectName: "regenerateButton"
                width: parent.width
                text: "Buat kode baru"
                font: AppTheme.bodyFont(14, Font.Bold)
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: share.requestRegeneration()

                contentItem: IconLabelRow {
                    iconName: "refresh"
                    text: regenerateButton.text
                    color: AppTheme.colors.primary
                    iconColor: AppTheme.colors.primary
                }

                background: Rectangle {
                    implicitHeight: 48
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: AppTheme.colors.outline

                    FocusRing {
                        shown: regenerateButton.visualFocus
                        shapeRadius: parent.radius
                    }
                }
            }
        }
    }
}
