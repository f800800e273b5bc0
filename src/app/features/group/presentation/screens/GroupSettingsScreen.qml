import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// A group's settings and people: the settings page of the group's detail
// screen, or a page of its own ("Lihat Grup") that previews a group the
// user may join. The state decides what is shown and what may be changed.
Page {
    id: screen

    property string groupId
    property bool previewOnly: false
    property bool standalone: false
    // The code the group is previewed through; empty for none.
    property string joinCode
    // Set by a host that handles `leftGroup`; without one the app returns to its
    // first page after the user left the group.
    property bool hasLeftHandler: false
    readonly property GroupSettingsScreenState settings: settingsState
    // Section key -> open, as the state holds it.
    readonly property var expanded: settingsState.expandedSections

    signal leftGroup()
    // A person's avatar was tapped (the large picture).
    signal avatarRequested(var person)

    function connectRow(row) {
        row.activated.connect(settingsState.memberActions.tap)
        row.avatarTapped.connect(screen.avatarRequested)
    }

    objectName: "groupSettingsScreen"
    title: settingsState.title

    background: Rectangle {
        color: AppTheme.colors.surface
    }

    GroupSettingsScreenState {
        id: settingsState

        groupId: screen.groupId
        previewOnly: screen.previewOnly
        standalone: screen.standalone
        joinCode: screen.joinCode
        hasLeftHandler: screen.hasLeftHandler
        layoutWidth: screen.width
        onLeftGroup: screen.leftGroup()
    }

    Connections {
        target: settingsState.memberActions

        function onSheetRequested(person, entries) {
            memberSheet.person = person
            memberSheet.entries = entries
            memberSheet.open()
        }

        function onConfirmationRequested(person, action, texts) {
            confirmDialog.person = person
            confirmDialog.action = action
            confirmDialog.texts = texts
            confirmDialog.open()
        }
    }

    GroupMemberSheet {
        id: memberSheet

        onChosen: (person, action) => settingsState.memberActions.choose(person, action)
    }

    GroupMemberConfirmDialog {
        id: confirmDialog

        onConfirmed: (person, action) => settingsState.memberActions.confirm(person, action)
    }

    BottomSheet {
        id: addMemberSheet

        objectName: "addMemberSheet"
        accessibleName: "Tambah anggota"

        GroupMemberSheetEntry {
            objectName: "addByWhatsApp"
            modelData: ({ action: "whatsapp", title: "Undang via nomor WhatsApp", subtitle: "", icon: "chat", tone: "" })
            onPicked: {
                addMemberSheet.close()
                settingsState.memberActions.addByWhatsApp()
            }
        }
    }

    header: ToolBar {
        visible: screen.standalone
        height: visible ? implicitHeight : 0
        Material.background: AppTheme.colors.surface
        Material.foreground: AppTheme.colors.primary
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 4

            IconButton {
                objectName: "backButton"
                iconName: "arrow_back"
                iconColor: AppTheme.colors.primary
                label: "Kembali"
                onClicked: AppNavigator.pop()
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Label {
                    objectName: "settingsTitle"
                    Layout.fillWidth: true
                    text: settingsState.title
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: AppTheme.titleFont(20)
                    color: AppTheme.colors.primary
                }

                Label {
                    objectName: "dayLabel"
                    visible: !settingsState.loading && text !== ""
                    text: settingsState.dayLabel
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(13)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }
        }
    }

    BusyIndicator {
        objectName: "settingsSpinner"
        anchors.centerIn: parent
        running: settingsState.loading
        visible: running
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        visible: !settingsState.loading
        contentWidth: width
        contentHeight: columns.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        // A field or header reached with the keyboard scrolls into view.
        Connections {
            target: screen.Window.window

            function onActiveFocusItemChanged() {
                if (scroller.visible)
                    FocusScroller.bringIntoView(scroller, screen.Window.activeFocusItem)
            }
        }

        GridLayout {
            id: columns

            objectName: "settingsColumns"
            y: 16
            width: Math.min(scroller.width - 32, settingsState.contentMaxWidth)
            x: (scroller.width - width) / 2
            columns: settingsState.twoColumns ? 2 : 1
            columnSpacing: 24
            rowSpacing: 16

            ColumnLayout {
                id: leftColumn

                objectName: "leftColumn"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 16

                Rectangle {
                    objectName: "readOnlyNotice"
                    Layout.fillWidth: true
                    visible: settingsState.readOnly
                    implicitHeight: noticeRow.implicitHeight + 24
                    radius: 12
                    color: AppTheme.colors.surfaceContainerHigh

                    RowLayout {
                        id: noticeRow

                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12

                        AppIcon {
                            name: "lock"
                            color: AppTheme.colors.onSurfaceVariant
                        }

                        Label {
                            objectName: "readOnlyNoticeText"
                            Layout.fillWidth: true
                            text: settingsState.readOnlyNotice
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppTheme.bodyTextColor
                        }
                    }
                }

                GroupSettingsSection {
                    objectName: "section_nama"
                    Layout.fillWidth: true
                    iconName: "badge"
                    title: "Nama Grup"
                    expanded: screen.expanded["nama"] === true
                    onToggleRequested: settingsState.toggleSection("nama")

                    Label {
                        text: "nama grup"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    TextField {
                        objectName: "nameField"
                        Layout.fillWidth: true
                        Accessible.name: "nama grup"
                        readOnly: true
                        enabled: settingsState.canEditName
                        text: settingsState.nameText
                    }

                    Label {
                        text: "deskripsi grup"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    TextArea {
                        objectName: "descriptionField"
                        Layout.fillWidth: true
                        Accessible.name: "deskripsi grup"
                        readOnly: true
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        enabled: settingsState.canEditSettings
                        text: settingsState.descriptionText
                    }
                }

                GroupSettingsSection {
                    objectName: "section_settings"
                    Layout.fillWidth: true
                    iconName: "tune"
                    title: "Pengaturan Grup"
                    expanded: screen.expanded["settings"] === true
                    onToggleRequested: settingsState.toggleSection("settings")

                    Label {
                        text: "Tanggal Mulai Bacaan"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    TextField {
                        objectName: "startDateField"
                        Layout.fillWidth: true
                        Accessible.name: "Tanggal Mulai Bacaan"
                        readOnly: true
                        enabled: settingsState.canEditStartDate
                        text: settingsState.startDate === "" ? "Pilih Tanggal Mulai (Wajib)"
                                                             : IndonesianDates.longDate(settingsState.startDate)
                    }

                    Label {
                        text: "Max Member"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    TextField {
                        objectName: "maxMemberField"
                        Layout.fillWidth: true
                        Accessible.name: "Max Member"
                        readOnly: true
                        enabled: settingsState.canEditSettings
                        text: settingsState.maxMemberText
                    }

                    Label {
                        text: "Hari setelah mulai bacaan boleh menambah anggota"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    TextField {
                        objectName: "joinWindowField"
                        Layout.fillWidth: true
                        Accessible.name: "Hari setelah mulai bacaan boleh menambah anggota"
                        readOnly: true
                        enabled: settingsState.canEditSettings
                        text: settingsState.joinWindowText
                    }

                    Label {
                        text: "Siapa yang bisa mengundang"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(14, Font.DemiBold)
                        color: AppTheme.bodyTextColor
                    }

                    RowLayout {
                        objectName: "invitePolicy"
                        Layout.fillWidth: true
                        enabled: settingsState.canChangeInvitePolicy
                        spacing: 8

                        GroupSettingsPolicyChoice {
                            objectName: "policyModerators"
                            Layout.fillWidth: true
                            text: "Hanya moderator"
                            selected: settingsState.invitePolicy !== "members"
                        }

                        GroupSettingsPolicyChoice {
                            objectName: "policyMembers"
                            Layout.fillWidth: true
                            text: "Semua anggota"
                            selected: settingsState.invitePolicy === "members"
                        }
                    }
                }

                FilledButton {
                    objectName: "saveButton"
                    Layout.alignment: Qt.AlignRight
                    visible: settingsState.canEditSettings
                    enabled: false
                    text: "Simpan"
                }
            }

            ColumnLayout {
                id: rightColumn

                objectName: "rightColumn"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 16

                GroupSettingsSection {
                    objectName: "section_anggota"
                    Layout.fillWidth: true
                    iconName: "groups"
                    title: settingsState.activeTitle
                    expanded: screen.expanded["anggota"] === true
                    onToggleRequested: settingsState.toggleSection("anggota")
                    trailing: IconButton {
                        objectName: "addMemberButton"
                        visible: settingsState.canInvite
                        implicitWidth: 36
                        implicitHeight: 36
                        iconName: "add"
                        label: "Tambah anggota"
                        iconColor: AppTheme.brand.onNavy
                        focusColor: AppTheme.brand.gold
                        onClicked: addMemberSheet.open()

                        background: Rectangle {
                            radius: width / 2
                            color: AppTheme.brand.navy
                        }
                    }

                    Label {
                        visible: settingsState.activeMembers.length === 0
                        text: "Belum ada anggota."
                        textFormat: Text.PlainText
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    Repeater {
                        objectName: "activeRows"
                        model: settingsState.activeMembers

                        delegate: GroupSettingsPersonRow {
                            required property var modelData

                            Layout.fillWidth: true
                            person: modelData
                        }

                        onItemAdded: (index, item) => screen.connectRow(item)
                    }
                }

                GroupSettingsSection {
                    objectName: "section_keluar"
                    Layout.fillWidth: true
                    visible: settingsState.exitedMembers.length > 0
                    iconName: "logout"
                    title: settingsState.exitedTitle
                    expanded: screen.expanded["keluar"] === true
                    onToggleRequested: settingsState.toggleSection("keluar")

                    Repeater {
                        model: settingsState.exitedMembers

                        delegate: GroupSettingsPersonRow {
                            required property var modelData

                            Layout.fillWidth: true
                            person: modelData
                        }

                        onItemAdded: (index, item) => screen.connectRow(item)
                    }
                }

                GroupSettingsSection {
                    objectName: "section_diblokir"
                    Layout.fillWidth: true
                    visible: settingsState.blockedMembers.length > 0
                    iconName: "block"
                    title: settingsState.blockedTitle
                    expanded: screen.expanded["diblokir"] === true
                    onToggleRequested: settingsState.toggleSection("diblokir")

                    Repeater {
                        model: settingsState.blockedMembers

                        delegate: GroupSettingsPersonRow {
                            required property var modelData

                            Layout.fillWidth: true
                            person: modelData
                        }

                        onItemAdded: (index, item) => screen.connectRow(item)
                    }
                }

                GroupSettingsSection {
                    objectName: "section_invited"
                    Layout.fillWidth: true
                    iconName: "hourglass_empty"
                    title: settingsState.pendingTitle
                    expanded: screen.expanded["invited"] === true
                    onToggleRequested: settingsState.toggleSection("invited")

                    Label {
                        visible: settingsState.pendingMembers.length === 0
                        text: "Tidak ada undangan yang menunggu."
                        textFormat: Text.PlainText
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    Repeater {
                        model: settingsState.pendingMembers

                        delegate: GroupSettingsPersonRow {
                            required property var modelData

                            Layout.fillWidth: true
                            person: modelData
                        }

                        onItemAdded: (index, item) => screen.connectRow(item)
                    }
                }

                Button {
                    objectName: "leaveButton"
                    Layout.fillWidth: true
                    implicitHeight: 44
                    visible: settingsState.canLeave
                    enabled: false
                    flat: true
                    text: "Keluar dari Grup"
                    Material.foreground: AppTheme.colors.error
                    Accessible.onPressAction: clicked()

                    background: Rectangle {
                        radius: height / 2
                        color: "transparent"
                        border.color: AppTheme.colors.error
                        border.width: 1
                    }
                }

                Item {
                    implicitHeight: 32
                }
            }
        }
    }
}
