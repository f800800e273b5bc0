import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The app bar of the sign-in pages: the surface colour, flat, the title in
// Playfair Display bold in the primary colour, and a back button unless the
// page may not be left.
ToolBar {
    id: bar

    property string title
    property bool showBack: true
    // Icon buttons at the end of the bar.
    property list<Item> actions

    function placeActions() {
        for (let i = 0; i < actions.length; ++i)
            actions[i].parent = trailing
    }

    onActionsChanged: placeActions()
    Component.onCompleted: placeActions()

    signal backRequested()

    implicitHeight: AppTheme.appBarHeight
    Material.background: AppTheme.colors.surface
    Material.foreground: AppTheme.colors.primary
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.rightMargin: 16
        spacing: 4

        IconButton {
            objectName: "backButton"
            visible: bar.showBack
            iconName: "arrow_back"
            iconColor: AppTheme.colors.primary
            label: "Kembali"
            onClicked: bar.backRequested()
        }

        Label {
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.titleFont(22)
            color: AppTheme.colors.primary
        }

        Row {
            id: trailing
        }
    }
}
