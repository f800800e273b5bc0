import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The floating search bar over the chat list: close, the query field, the
// status (busy, "3/12" or "Tidak ada") and the arrows to older and newer
// hits. The field is focused as soon as the bar shows; Enter submits,
// Escape closes.
Pane {
    id: bar

    // The query, as the field shows it; `textEdited` reports the user's typing.
    property alias text: field.text
    property bool searching: false
    property int resultCount: 0
    // 1-based place of the hit shown.
    property int position: 0
    property bool hasQuery: false
    // An arrow without its action is disabled.
    property bool olderEnabled: false
    property bool newerEnabled: false
    readonly property alias field: field

    signal close()
    signal older()
    signal newer()
    signal submitted(string text)
    signal textEdited(string text)

    objectName: "chatSearchBar"
    implicitHeight: 48
    padding: 0
    Material.elevation: 4
    Material.background: AppTheme.colors.surface

    background: Rectangle {
        radius: height / 2
        color: AppTheme.colors.surface
        border.width: 1
        border.color: AppTheme.colors.outlineVariant
    }

    onVisibleChanged: {
        if (visible)
            field.forceActiveFocus()
    }
    Component.onCompleted: {
        if (visible)
            field.forceActiveFocus()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 2
        anchors.rightMargin: 4
        spacing: 0

        IconButton {
            objectName: "chatSearchClose"
            iconName: "close"
            label: "Tutup pencarian"
            onClicked: bar.close()
        }

        TextField {
            id: field

            objectName: "chatSearchField"
            Layout.fillWidth: true
            placeholderText: "Cari pesan…"
            background: null
            topPadding: 0
            bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            inputMethodHints: Qt.ImhNoPredictiveText
            font: AppTheme.bodyFont(14)
            color: AppTheme.colors.onSurface
            Accessible.name: "Cari pesan"
            onTextEdited: bar.textEdited(text)
            onAccepted: bar.submitted(text)
            Keys.onEscapePressed: bar.close()
        }

        Item {
            Layout.preferredWidth: Math.max(status.implicitWidth, busy.visible ? 20 : 0)
            Layout.preferredHeight: 20
            Layout.leftMargin: 4
            Layout.rightMargin: 4

            BusyIndicator {
                id: busy

                objectName: "chatSearchBusy"
                anchors.centerIn: parent
                width: 20
                height: 20
                padding: 0
                visible: bar.searching
                running: visible
            }

            Text {
                id: status

                objectName: "chatSearchStatus"
                anchors.centerIn: parent
                visible: !bar.searching
                text: ChatViewRules.searchStatusText(bar.hasQuery, bar.resultCount, bar.position)
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(12, Font.Bold)
                color: bar.resultCount > 0 ? AppTheme.colors.onSurfaceVariant : AppTheme.colors.error
            }
        }

        IconButton {
            objectName: "chatSearchOlder"
            iconName: "keyboard_arrow_up"
            iconColor: AppTheme.colors.primary
            label: "Hasil lebih lama"
            enabled: bar.olderEnabled
            opacity: enabled ? 1 : 0.38
            onClicked: bar.older()
        }
        IconButton {
            objectName: "chatSearchNewer"
            iconName: "keyboard_arrow_down"
            iconColor: AppTheme.colors.primary
            label: "Hasil lebih baru"
            enabled: bar.newerEnabled
            opacity: enabled ? 1 : 0.38
            onClicked: bar.newer()
        }
    }
}
