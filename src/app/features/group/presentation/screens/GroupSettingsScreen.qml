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

    // A person's row: a tap offers the person's actions, the avatar shows
    // the picture large.
    function connectRow(row) {
        row.activated.connect(settingsState.memberActions.tap)
        row.avatarTapped.connect(largeAvatar.show)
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
        onStartDatePickerRequested: (first, last, shown) => {
            startPicker.minimumDate = first
            startPicker.maximumDate = last
            startPicker.openAt(shown)
        }
    }

    GroupLargeAvatar {
        id: largeAvatar

        onPictureRequested: (url) => settingsState.openPicture(url)
    }

    DatePickerDialog {
        id: startPicker

        objectName: "startDatePicker"
        onDatePicked: (isoDate) => settingsState.pickStartDate(isoDate)
    }

    ConfirmDeleteDialog {
        id: leaveDialog

        objectName: "leaveDialog"
        title: "Keluar dari grup?"
        message: "Riwayat bacaan dan chat Anda tetap tersimpan. Setelah keluar, Anda tidak lagi menerima menu bacaan, notifikasi, maupun chat dari grup ini, dan tidak bisa mengirim chat lagi."
        confirmText: "Keluar"
        onAnswered: (confirmed) => {
            if (confirmed)
                settingsState.leaveGroup()
        }
    }

    Connections {
        target: settingsState.memberActions

        function onStatisticsRequested(properties) {
            MemberStatisticsLauncher.openWith(properties)
        }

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

        GroupMemberSheetEntry {
            objectName: "joinCodeShareEntry"
            modelData: ({ action: "joincode", title: "QR & Kode Gabung", subtitle: "Calon anggota scan QR atau ketik kode",
                          icon: "qr_code", tone: "" })
            onPicked: {
                addMemberSheet.close()
                settingsState.openJoinCodeShare()
            }
        }
    }

    header: ToolBar {
        implicitHeight: AppTheme.appBarHeight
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

                    GroupSettingsField {
                        objectName: "nameField"
                        Layout.fillWidth: true
                        Accessible.name: "nama grup"
                        enabled: settingsState.canEditName
                        text: settingsState.nameText
                        onTextEdited: settingsState.nameText = text
                    }

                    Label {
                        text: "deskripsi grup"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    TextArea {
                        id: descriptionField

                        objectName: "descriptionField"
                        Layout.fillWidth: true
                        // Up to four lines, then it scrolls within the page.
                        Layout.maximumHeight: Math.ceil(font.pixelSize * 1.5 * 4) + topPadding + bottomPadding
                        clip: true
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 12
                        bottomPadding: 12
                        selectByMouse: true
                        Accessible.name: "deskripsi grup"
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        enabled: settingsState.canEditSettings
                        text: settingsState.descriptionText
                        onTextChanged: if (activeFocus) settingsState.descriptionText = text
                        // Tab leaves the text for the next control instead of typing a tab.
                        Keys.onTabPressed: (event) => {
                            const next = nextItemInFocusChain(true)
                            if (next)
                                next.forceActiveFocus(Qt.TabFocusReason)
                        }
                        Keys.onBacktabPressed: (event) => {
                            const previous = nextItemInFocusChain(false)
                            if (previous)
                                previous.forceActiveFocus(Qt.BacktabFocusReason)
                        }

                        background: GroupSettingsFieldBackground {
                            field: descriptionField
                        }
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

                    GroupDateField {
                        id: startDateField

                        objectName: "startDateField"
                        Layout.fillWidth: true
                        placeholder: "Tanggal Mulai Bacaan"
                        emptyText: "Pilih Tanggal Mulai (Wajib)"
                        isoDate: settingsState.startDate
                        enabled: settingsState.canEditStartDate
                        opacity: enabled ? 1 : 0.6
                        focusPolicy: Qt.StrongFocus
                        onClicked: settingsState.openStartDatePicker()
                    }

                    Label {
                        text: "Max Member"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    GroupSettingsField {
                        objectName: "maxMemberField"
                        Layout.fillWidth: true
                        Accessible.name: "Max Member"
                        Accessible.description: maxMemberHelp.text
                        enabled: settingsState.canEditSettings
                        numeric: true
                        text: settingsState.maxMemberText
                        onTextEdited: settingsState.maxMemberText = text
                    }

                    Label {
                        id: maxMemberHelp

                        Layout.fillWidth: true
                        text: "Kosongkan bila jumlah anggota tidak dibatasi."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        font: AppTheme.bodyFont(12)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    Label {
                        text: "Hari setelah mulai bacaan boleh menambah anggota"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    GroupSettingsField {
                        objectName: "joinWindowField"
                        Layout.fillWidth: true
                        Accessible.name: "Hari setelah mulai bacaan boleh menambah anggota"
                        Accessible.description: joinWindowHelp.text
                        enabled: settingsState.canEditSettings
                        numeric: true
                        text: settingsState.joinWindowText
                        onTextEdited: settingsState.joinWindowText = text
                    }

                    Label {
                        id: joinWindowHelp

                        Layout.fillWidth: true
                        text: "Anggota baru masih boleh ditambahkan sampai sekian hari setelah tanggal mulai. Kosongkan bila selalu boleh."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        font: AppTheme.bodyFont(12)
                        color: AppTheme.colors.onSurfaceVariant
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
                            onClicked: settingsState.updateInvitePolicy("moderators")
                        }

                        GroupSettingsPolicyChoice {
                            objectName: "policyMembers"
                            Layout.fillWidth: true
                            text: "Semua anggota"
                            selected: settingsState.invitePolicy === "members"
                            onClicked: settingsState.updateInvitePolicy("members")
                        }
                    }

                    Label {
                        objectName: "invitePolicyHint"
                        Layout.fillWidth: true
                        text: settingsState.invitePolicy === "members"
                              ? "Semua anggota aktif bisa mengundang lewat nomor WhatsApp maupun QR/kode gabung."
                              : "Hanya moderator grup yang bisa mengundang. Tombol + Anggota tidak tampil untuk anggota biasa."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppTheme.bodyFont(13)
                        color: AppTheme.colors.onSurfaceVariant
                    }

                    Label {
                        objectName: "invitePolicyLockedNote"
                        Layout.fillWidth: true
                        visible: !settingsState.canChangeInvitePolicy
                        text: "Hanya pembuat grup, admin, atau developer yang bisa mengubah ini."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppTheme.bodyFont(12)
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }

                FilledButton {
                    id: saveButton

                    objectName: "saveButton"
                    Layout.alignment: Qt.AlignRight
                    visible: settingsState.canEditSettings
                    enabled: !settingsState.saving
                    implicitWidth: 120
                    // While saving the spinner stands in for the text.
                    text: settingsState.saving ? "" : "Simpan"
                    Accessible.name: "Simpan"
                    onClicked: settingsState.saveSettings()

                    BusyIndicator {
                        objectName: "saveSpinner"
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        running: settingsState.saving
                        visible: running
                    }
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
                    id: leaveButton

                    objectName: "leaveButton"
                    Layout.fillWidth: true
                    implicitHeight: 44
                    visible: settingsState.canLeave
                    enabled: !settingsState.leaving
                    flat: true
                    text: "Keluar dari Grup"
                    Accessible.name: text
                    onClicked: leaveDialog.open()

                    contentItem: Item {
                        implicitHeight: 24
                        opacity: leaveButton.enabled ? 1 : 0.5

                        Row {
                            anchors.centerIn: parent
                            spacing: 8

                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "logout"
                                size: 20
                                color: AppTheme.colors.error
                            }

                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: leaveButton.text
                                textFormat: Text.PlainText
                                font: AppTheme.bodyFont(14, Font.DemiBold)
                                color: AppTheme.colors.error
                            }
                        }
                    }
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
