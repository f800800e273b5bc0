import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The profile's notification settings: the daily reading reminder, chat and
// mention notifications, the quiet hours with their weekend days, and the
// footer that says whether the system's defaults apply. Each change is saved
// at once; while a save runs every control is off.
Pane {
    id: card

    objectName: "notificationSettingsCard"
    padding: 16
    background: Rectangle {
        radius: 12
        color: AppTheme.colors.surfaceContainerLow
    }

    NotificationSettingsCardState {
        id: settings
    }

    TimePickerDialog {
        id: readingPicker

        helpText: "Jam pengingat bacaan"
        onPicked: (hour, minute) => settings.pickReadingTime(hour, minute)
    }

    TimePickerDialog {
        id: quietStartPicker

        helpText: "Masa tenang mulai"
        onPicked: (hour, minute) => settings.pickQuietStart(hour, minute)
    }

    TimePickerDialog {
        id: quietEndPicker

        helpText: "Masa tenang selesai"
        onPicked: (hour, minute) => settings.pickQuietEnd(hour, minute)
    }

    Dialog {
        id: resetDialog

        objectName: "resetNotificationDialog"
        modal: true
        title: "Kembalikan ke default?"
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        contentWidth: 320
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onAccepted: settings.resetToDefaults()

        background: Rectangle {
            radius: 28
            color: AppTheme.colors.surfaceContainerHigh
        }

        Label {
            width: 320
            wrapMode: Text.Wrap
            text: "Notifikasi mention dan masa tenang akan mengikuti pengaturan default sistem, termasuk bila default itu diubah nanti."
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14)
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: 8
            spacing: 8

            TextButton {
                objectName: "confirmResetButton"
                text: "Reset"
                onClicked: resetDialog.accept()
            }
            TextButton {
                text: "Batal"
                onClicked: resetDialog.reject()
            }
        }
    }

    component TimeChip: Button {
        id: chip

        property string label

        flat: true
        text: label
        font: AppTheme.bodyFont(14, Font.Medium)
        Accessible.onPressAction: clicked()
        contentItem: Label {
            text: chip.text
            textFormat: Text.PlainText
            font: chip.font
            color: AppTheme.colors.onSurface
            opacity: chip.enabled ? 1 : 0.38
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 32
            implicitWidth: 64
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: chip.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outline
        }
    }

    component DayChip: Button {
        id: dayChip

        property string day
        property bool selected

        flat: true
        text: (selected ? "✓ " : "") + day
        font: AppTheme.bodyFont(14, Font.Medium)
        Accessible.role: Accessible.CheckBox
        Accessible.name: day
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.onPressAction: clicked()
        contentItem: Label {
            text: dayChip.text
            textFormat: Text.PlainText
            font: dayChip.font
            color: AppTheme.colors.onSurface
            opacity: dayChip.enabled ? 1 : 0.38
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 32
            radius: 8
            color: dayChip.selected ? AppTheme.colors.secondaryContainer : "transparent"
            border.width: 1
            border.color: dayChip.visualFocus ? AppTheme.colors.primary : AppTheme.colors.outline
        }
    }

    component SettingSwitch: SwitchDelegate {
        id: settingSwitch

        property string subtitle

        width: parent.width
        font: AppTheme.bodyFont(15, Font.Medium)
        // Reached with Tab like any switch, with the focus shown; Space toggles it.
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        Accessible.onPressAction: toggle()
        background: Item {
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: AppTheme.colors.onSurface
                opacity: settingSwitch.down ? 0.12 : settingSwitch.hovered ? 0.06 : 0
            }

            FocusRing {
                shown: settingSwitch.visualFocus
                shapeRadius: 8
            }
        }
        contentItem: Column {
            rightPadding: 56
            Label {
                width: parent.width - parent.rightPadding
                text: settingSwitch.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(15, Font.Medium)
                color: AppTheme.colors.onSurface
            }
            Label {
                width: parent.width - parent.rightPadding
                text: settingSwitch.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.bodyFont(13)
                color: AppTheme.colors.onSurfaceVariant
            }
        }
    }

    Column {
        width: parent.width
        spacing: 4

        RowLayout {
            width: parent.width
            spacing: 8

            AppIcon {
                name: "notifications"
                color: AppTheme.goldOnSurface
            }
            Label {
                text: "Notifikasi"
                textFormat: Text.PlainText
                font: AppTheme.titleFont(18)
                color: AppTheme.colors.onSurface
            }
            BusyIndicator {
                objectName: "notificationSavingIndicator"
                visible: settings.saving
                running: visible
                implicitWidth: 20
                implicitHeight: 20
                padding: 0
            }
            Item { Layout.fillWidth: true }
        }

        BusyIndicator {
            objectName: "notificationLoadingIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: settings.loading
            running: visible
        }

        Column {
            width: parent.width
            visible: !settings.loading
            spacing: 0

            ItemDelegate {
                id: reminderRow

                objectName: "readingReminderRow"
                width: parent.width
                enabled: !settings.saving
                // Reached with Tab like any button, opened with Enter or Space.
                focusPolicy: Qt.StrongFocus
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                text: "Jam pengingat bacaan"
                Accessible.name: "Jam pengingat bacaan, " + settings.readingTime
                Accessible.onPressAction: clicked()
                onClicked: readingPicker.openAt(settings.readingHour, settings.readingMinute)
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: AppTheme.colors.onSurface
                        opacity: reminderRow.down ? 0.12 : reminderRow.hovered ? 0.06 : 0
                    }

                    FocusRing {
                        shown: reminderRow.visualFocus
                        shapeRadius: 8
                    }
                }
                contentItem: RowLayout {
                    spacing: 8
                    Column {
                        Layout.fillWidth: true
                        Label {
                            width: parent.width
                            text: "Jam pengingat bacaan"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppTheme.bodyFont(15, Font.Medium)
                            color: AppTheme.colors.onSurface
                        }
                        Label {
                            width: parent.width
                            text: "Dikirim setiap hari bila bacaan belum selesai"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppTheme.bodyFont(13)
                            color: AppTheme.colors.onSurfaceVariant
                        }
                    }
                    Label {
                        objectName: "readingTimeLabel"
                        leftPadding: 10
                        rightPadding: 10
                        topPadding: 5
                        bottomPadding: 5
                        text: settings.readingTime
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(14, Font.Bold)
                        color: AppTheme.colors.onSecondaryContainer
                        background: Rectangle {
                            radius: 8
                            color: AppTheme.colors.secondaryContainer
                        }
                    }
                    AppIcon {
                        name: "chevron_right"
                    }
                }
            }

            MenuSeparator { width: parent.width }

            SettingSwitch {
                enabled: !settings.saving
                objectName: "chatSwitch"
                text: "Notifikasi chat"
                subtitle: "Beri tahu saat ada chat baru di grup"
                checked: settings.chatEnabled
                onToggled: {
                    const wanted = checked
                    checked = Qt.binding(() => settings.chatEnabled)
                    settings.setChatEnabled(wanted)
                }
            }

            SettingSwitch {
                enabled: !settings.saving
                objectName: "mentionSwitch"
                text: "Notifikasi mention"
                subtitle: "Beri tahu saat ada yang menyebut @nama Anda, walau notifikasi chat dimatikan"
                checked: settings.mentionEnabled
                onToggled: {
                    const wanted = checked
                    checked = Qt.binding(() => settings.mentionEnabled)
                    settings.setMentionEnabled(wanted)
                }
            }

            MenuSeparator { width: parent.width }

            SettingSwitch {
                enabled: !settings.saving
                objectName: "quietSwitch"
                text: "Masa tenang"
                subtitle: "Tidak ada notifikasi chat & mention pada jam yang ditentukan"
                checked: settings.quietEnabled
                onToggled: {
                    const wanted = checked
                    checked = Qt.binding(() => settings.quietEnabled)
                    settings.setQuietEnabled(wanted)
                }
            }

            Item {
                objectName: "quietSection"
                width: parent.width
                height: settings.quietEnabled ? quietColumn.implicitHeight : 0
                visible: height > 0
                clip: true

                Behavior on height {
                    NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                }

                Column {
                    id: quietColumn

                    width: parent.width
                    leftPadding: 16
                    rightPadding: 16
                    bottomPadding: 8
                    spacing: 8

                    Flow {
                        width: parent.width - 32
                        spacing: 8

                        Label {
                            height: 32
                            verticalAlignment: Text.AlignVCenter
                            text: "Jam"
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(14)
                            color: AppTheme.colors.onSurfaceVariant
                        }
                        TimeChip {
                            enabled: !settings.saving
                            objectName: "quietStartChip"
                            label: settings.quietStart
                            Accessible.name: "Masa tenang mulai, " + settings.quietStart
                            onClicked: quietStartPicker.openAt(settings.quietStartHour, settings.quietStartMinute)
                        }
                        Label {
                            height: 32
                            verticalAlignment: Text.AlignVCenter
                            text: "–"
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(14)
                            Accessible.ignored: true
                        }
                        TimeChip {
                            enabled: !settings.saving
                            objectName: "quietEndChip"
                            label: settings.quietEnd
                            Accessible.name: "Masa tenang selesai, " + settings.quietEnd
                            onClicked: quietEndPicker.openAt(settings.quietEndHour, settings.quietEndMinute)
                        }
                    }

                    Flow {
                        width: parent.width - 32
                        spacing: 8

                        Label {
                            height: 32
                            verticalAlignment: Text.AlignVCenter
                            text: "Berlaku juga di"
                            textFormat: Text.PlainText
                            font: AppTheme.bodyFont(14)
                            color: AppTheme.colors.onSurfaceVariant
                        }
                        DayChip {
                            objectName: "saturdayChip"
                            day: "Sabtu"
                            selected: settings.quietSaturday
                            enabled: !settings.saving
                            onClicked: settings.setQuietSaturday(!selected)
                        }
                        DayChip {
                            objectName: "sundayChip"
                            day: "Minggu"
                            selected: settings.quietSunday
                            enabled: !settings.saving
                            onClicked: settings.setQuietSunday(!selected)
                        }
                    }

                    Label {
                        width: parent.width - 32
                        wrapMode: Text.Wrap
                        text: "Senin–Jumat selalu berlaku. Pengingat bacaan tetap dikirim."
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12)
                        color: AppTheme.colors.onSurfaceVariant
                    }
                }
            }

            MenuSeparator { width: parent.width }

            RowLayout {
                objectName: "notificationFooter"
                width: parent.width
                spacing: 8

                AppIcon {
                    name: settings.followsSystemDefaults ? "public" : "person"
                    size: 20
                    Layout.leftMargin: 16
                }
                Label {
                    objectName: "notificationFooterText"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: settings.followsSystemDefaults ? "Mengikuti default sistem" : "Pengaturan pribadi"
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(13)
                    color: AppTheme.colors.onSurfaceVariant
                }
                TextButton {
                    objectName: "resetNotificationButton"
                    visible: !settings.followsSystemDefaults
                    enabled: !settings.saving
                    text: "Reset ke default"
                    onClicked: resetDialog.open()
                }
            }
        }
    }
}
