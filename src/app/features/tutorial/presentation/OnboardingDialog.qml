import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The welcome dialog with the two tutorials: the PDF guide, opened in the
// app's viewer, and the video, opened in the system's player, each fetched
// first with its download progress in the option. `open()` shows it at any
// time (the help button); `showIfFirstTime(phone)` only once per phone.
Dialog {
    id: dialog

    function showIfFirstTime(phone) {
        gate.showIfFirstTime(phone)
    }

    objectName: "onboardingDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.max(280, Math.min(440, (parent ? parent.width : 440) - 48))
    modal: true
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Closes at once: a tutorial page opens right after, and a closing
    // dialog under it would never finish and leave its dimmer over the page.
    exit: null
    Material.background: AppTheme.colors.surfaceContainerHigh
    Material.foreground: AppTheme.colors.onSurface

    background: Rectangle {
        radius: 28
        color: AppTheme.colors.surfaceContainerHigh
    }

    OnboardingGate {
        id: gate

        onShowRequested: dialog.open()
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 12

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 72
            Layout.preferredHeight: 72
            source: AppAssets.url("images/logo.png")
            sourceSize.width: 144
            sourceSize.height: 144
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }

        Label {
            objectName: "onboardingTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Selamat datang di OVL"
            textFormat: Text.PlainText
            font: AppTheme.titleFont(24)
            color: AppTheme.colors.primary
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Mari mulai perjalanan membaca Kitab Suci bersama. Pilih cara belajar yang paling nyaman untuk Anda."
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14)
            color: AppTheme.colors.onSurfaceVariant
        }

        OnboardingOption {
            objectName: "onboardingPdfOption"
            Layout.fillWidth: true
            Layout.topMargin: 4
            iconName: "description"
            accent: AppTheme.colors.primary
            title: "Tutorial teks"
            subtitle: "Panduan langkah demi langkah"
            type: "pdf"
            onFileReady: dialog.close()
        }

        OnboardingOption {
            objectName: "onboardingVideoOption"
            Layout.fillWidth: true
            iconName: "play_circle"
            accent: AppTheme.colors.error
            title: "Tutorial video"
            subtitle: "Tonton cara pakai aplikasi"
            type: "video"
            onFileReady: dialog.close()
        }

        TextButton {
            objectName: "onboardingLater"
            Layout.alignment: Qt.AlignHCenter
            text: "Nanti saja"
            onClicked: dialog.close()
        }
    }
}
