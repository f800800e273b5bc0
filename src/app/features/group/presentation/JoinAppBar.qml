import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// The app bar of the join screens: a back arrow that closes the page and
// a centred title.
ToolBar {
    id: bar

    property string title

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
        objectName: "screenTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 120)
        text: bar.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: AppTheme.titleFont(22)
        color: AppTheme.colors.primary
    }
}
