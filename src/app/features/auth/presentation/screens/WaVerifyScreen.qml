import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// Verification of a WhatsApp number by message: the instructions with the
// prepared message, the wait while the service is asked for the status,
// and the two ends (not registered, expired).
Page {
    id: page

    required property string phone
    required property var info
    property bool resumed: false

    objectName: "waVerifyScreen"
    title: "Verifikasi Nomor WhatsApp"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    header: AuthAppBar {
        title: page.title
        onBackRequested: verification.changeNumber()
    }

    Keys.onBackPressed: event => {
        event.accepted = true
        verification.changeNumber()
    }

    WaVerifyScreenState {
        id: verification

        phone: page.phone
        info: page.info
        resumed: page.resumed
    }

    TabletPage {
        id: frame

        anchors.fill: parent
        pageWidth: PageWidth.Form
        padding: isTablet ? -1 : 0

        Item {
            width: parent.width
            implicitHeight: frame.isTablet ? views.implicitHeight : views.implicitHeight + 48

            Item {
                id: views

                x: frame.isTablet ? 0 : 24
                y: frame.isTablet ? 0 : 24
                width: parent.width - 2 * x
                implicitHeight: instructions.visible ? instructions.implicitHeight
                              : waiting.visible ? waiting.implicitHeight : ending.implicitHeight

                Column {
                    id: instructions

                    objectName: "instructionsView"
                    width: parent.width
                    spacing: 16
                    visible: verification.view === WaVerifyScreenState.Instructions

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "verified_user"
                        size: 64
                        color: AppTheme.colors.primary
                    }

                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Untuk memastikan nomor ini milik Anda, kirim pesan WhatsApp ke nomor OVL. Jangan ubah isi pesannya."
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(16)
                        lineHeight: 1.4
                        color: AppTheme.colors.onSurface
                    }

                    WaMessagePreview {
                        width: parent.width
                        message: verification.messagePreview
                    }

                    Rectangle {
                        width: parent.width
                        implicitHeight: senderRow.implicitHeight + 24
                        radius: 12
                        color: AppTheme.colors.tertiaryContainer

                        Row {
                            id: senderRow

                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 8

                            AppIcon {
                                name: "info"
                                size: 20
                                color: AppTheme.colors.onTertiaryContainer
                            }

                            Label {
                                objectName: "senderNote"
                                width: senderRow.width - 28
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                text: verification.senderNote
                                font: AppTheme.bodyFont(14)
                                color: AppTheme.colors.onTertiaryContainer
                            }
                        }
                    }

                    WaSendButton {
                        objectName: "sendWhatsAppButton"
                        width: parent.width
                        text: "Kirim via WhatsApp"
                        onClicked: verification.sendWhatsApp()
                    }

                    TextButton {
                        objectName: "changeNumberButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Ganti nomor"
                        onClicked: verification.changeNumber()
                    }
                }

                Column {
                    id: waiting

                    objectName: "waitingView"
                    width: parent.width
                    spacing: 16
                    visible: verification.view === WaVerifyScreenState.Waiting

                    BusyIndicator {
                        anchors.horizontalCenter: parent.horizontalCenter
                        running: waiting.visible
                        Material.accent: AppTheme.colors.primary
                    }

                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Menunggu pesan WhatsApp Anda…"
                        textFormat: Text.PlainText
                        font: AppTheme.titleFont(22)
                        color: AppTheme.colors.primary
                    }

                    Label {
                        objectName: "waitingNote"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: verification.waitingNote
                        font: AppTheme.bodyFont(15)
                        lineHeight: 1.4
                        color: AppTheme.colors.onSurface
                    }

                    Row {
                        objectName: "offlineNote"
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 8
                        visible: verification.offline

                        AppIcon {
                            name: "cloud_off"
                            size: 18
                            color: AppTheme.colors.error
                        }

                        Label {
                            text: "Offline, mencoba lagi…"
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(14)
                            color: AppTheme.colors.error
                        }
                    }

                    Rectangle {
                        objectName: "longWaitHint"
                        width: parent.width
                        implicitHeight: hint.implicitHeight + 24
                        visible: verification.longWait
                        radius: 12
                        color: AppTheme.colors.secondaryContainer

                        Label {
                            id: hint

                            x: 12
                            y: 12
                            width: parent.width - 24
                            wrapMode: Text.Wrap
                            text: "Belum menerima pesan. Pastikan pesan sudah terkirim (centang dua) lalu tekan \"Kirim ulang via WhatsApp\"."
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(14)
                            color: AppTheme.colors.onSecondaryContainer
                        }
                    }

                    WaMessagePreview {
                        width: parent.width
                        message: verification.messagePreview
                    }

                    WaSendButton {
                        objectName: "resendWhatsAppButton"
                        width: parent.width
                        text: "Kirim ulang via WhatsApp"
                        onClicked: verification.sendWhatsApp()
                    }

                    TextButton {
                        objectName: "waitingChangeNumberButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Ganti nomor"
                        onClicked: verification.changeNumber()
                    }
                }

                Column {
                    id: ending

                    objectName: "endView"
                    width: parent.width
                    spacing: 16
                    visible: verification.view === WaVerifyScreenState.Expired
                             || verification.view === WaVerifyScreenState.NotRegistered

                    AppIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: verification.view === WaVerifyScreenState.NotRegistered ? "person_off" : "timer_off"
                        size: 72
                        color: AppTheme.colors.primary
                    }

                    Label {
                        objectName: "endTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: verification.endTitle
                        textFormat: Text.PlainText
                        font: AppTheme.titleFont(22)
                        color: AppTheme.colors.primary
                    }

                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: verification.endText
                        font: AppTheme.bodyFont(15)
                        lineHeight: 1.4
                        color: AppTheme.colors.onSurface
                    }

                    BrandButton {
                        objectName: "endButton"
                        width: parent.width
                        height: 50
                        text: verification.endButton
                        onClicked: verification.endAction()
                    }
                }
            }
        }
    }
}
