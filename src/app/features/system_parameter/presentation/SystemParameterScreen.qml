import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// The developers' system parameters, the destination "/developer/system-parameters":
// one card per parameter; a tap changes it (a boolean at once, a time with
// the time picker, anything else in a small dialog), and pulling the list
// down loads it again.
AdaptiveScaffold {
    id: scaffold

    objectName: "systemParameterScreen"
    currentRoute: "/developer/system-parameters"
    title: "Parameter Sistem"

    SystemParameterScreenState {
        id: parameters

        onTimePickerRequested: (key, title, hour, minute) => timePicker.ask(key, title, hour, minute)
        onEditDialogRequested: (key, dialog) => editDialog.ask(key, dialog)
    }

    BusyIndicator {
        objectName: "systemParameterBusy"
        anchors.centerIn: parent
        visible: parameters.loading
        running: visible
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760
        visible: !parameters.loading

        Flickable {
            id: list

            objectName: "systemParameterList"
            contentHeight: column.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            onDragEnded: {
                if (contentY < -80)
                    parameters.reload()
            }

            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column

                x: 16
                y: 16
                width: list.width - 32
                spacing: 10

                Label {
                    objectName: "systemParameterError"
                    Layout.fillWidth: true
                    Layout.topMargin: 80
                    visible: parameters.errorMessage.length > 0
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: parameters.errorMessage
                    textFormat: Text.PlainText
                    font: AppTheme.bodyFont(15)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Label {
                    objectName: "systemParameterIntro"
                    Layout.fillWidth: true
                    visible: parameters.errorMessage.length === 0
                    text: "Pengaturan ini berlaku untuk seluruh sistem. Ketuk parameter untuk mengubah nilainya."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(12.5)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Repeater {
                    model: parameters.errorMessage.length === 0 ? parameters.items : []
                    onItemAdded: (index, item) => item.editRequested.connect(at => parameters.edit(at))

                    delegate: SystemParameterCard {
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }

    TimePickerDialog {
        id: timePicker

        // The parameter asked for, by key: the list may load anew meanwhile.
        property string key: ""

        function ask(parameterKey, title, hour, minute) {
            key = parameterKey
            helpText = title
            openAt(hour, minute)
        }

        parent: Overlay.overlay
        onPicked: (hour, minute) => parameters.pickTime(key, hour, minute)
    }

    SystemParameterEditDialog {
        id: editDialog

        onSubmitted: (key, text) => parameters.submitText(key, text)
    }
}
