import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The first page: logo, name and version fade in while the stored session
// is checked; the page then replaces itself with the dashboard, the forced
// password change or the login page.
Page {
    id: page

    objectName: "splashScreen"

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    SplashScreenState {
        id: splash
    }

    Column {
        id: content

        objectName: "splashContent"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, implicitWidth)

        NumberAnimation on opacity {
            from: 0
            to: 1
            duration: 1500
            // The ease-in curve: cubic (0.42, 0), (1, 1).
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0, 1, 1, 1, 1]
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 150

            // Decoded beside the first frame, which shows the page still
            // transparent.
            Image {
                id: logo

                objectName: "splashLogo"
                anchors.fill: parent
                source: AppAssets.picture("images/logo.png")
                sourceSize.width: 300
                sourceSize.height: 300
                asynchronous: true
                fillMode: Image.PreserveAspectFit
                visible: status === Image.Ready
                Accessible.ignored: true
            }

            // Built only for a logo that cannot be shown: none in the
            // assets (no address) or one that does not read.
            Loader {
                objectName: "splashIconLoader"
                anchors.fill: parent
                active: String(logo.source) === "" || logo.status === Image.Error

                sourceComponent: AppIcon {
                    name: "menu_book"
                    size: 150
                    color: AppTheme.colors.primary
                }
            }
        }

        Item {
            width: 1
            height: 24
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "OVL"
            textFormat: Text.PlainText
            font: AppTheme.fixedWordsFont(text, AppTheme.titleFontFamily, 48, Font.Bold, false, 4)
            color: AppTheme.colors.primary
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Orvelia"
            textFormat: Text.PlainText
            font: AppTheme.fixedWordsFont(text, AppTheme.titleFontFamily, 24)
            color: Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.75)
        }

        Item {
            width: 1
            height: 48
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "dipelopori oleh"
            textFormat: Text.PlainText
            font: AppTheme.fixedWordsFont(text, AppTheme.bodyFontFamily, 14, Font.Normal, true)
            color: Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.7)
        }

        Item {
            width: 1
            height: 8
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: splash.initiatorName
            textFormat: Text.PlainText
            font: AppTheme.fixedWordsFont(text, AppTheme.titleFontFamily, 18, Font.Medium)
            color: splash.nameColor(AppTheme.brand.gold, AppTheme.isDark)
        }
    }

    Label {
        objectName: "versionText"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        text: splash.versionText
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: AppTheme.colors.onSurfaceVariant
    }
}
