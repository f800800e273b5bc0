import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvelia

// A segmented button of the three theme modes ("Terang", "Gelap", "Sistem");
// the segment of the mode in force is selected, choosing another sets it.
Rectangle {
    id: selector

    objectName: "themeModeSelector"
    implicitWidth: segments.implicitWidth
    implicitHeight: 40
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: AppTheme.colors.outline

    Accessible.role: Accessible.Grouping
    Accessible.name: "Tema"

    Row {
        id: segments

        Repeater {
            model: ThemeModeNotifier.selectorModes

            delegate: AbstractButton {
                id: segment

                required property int modelData
                required property int index
                readonly property bool selected: ThemeModeNotifier.mode === modelData
                readonly property bool first: index === 0
                readonly property bool last: index === ThemeModeNotifier.selectorModes.length - 1

                objectName: "themeModeSegment" + index
                height: 40
                leftPadding: first ? 16 : 12
                rightPadding: last ? 16 : 12
                checkable: false
                checked: selected
                text: ThemeModeNotifier.label(modelData)
                font: AppTheme.bodyFont(14, Font.Bold)

                Accessible.role: Accessible.RadioButton
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: ThemeModeNotifier.set(modelData)

                onClicked: ThemeModeNotifier.set(modelData)

                contentItem: Row {
                    spacing: 8

                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: segment.selected ? "check" : ThemeModeNotifier.iconName(segment.modelData)
                        outlined: true
                        size: 18
                        color: segment.selected ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurface
                    }

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: segment.text
                        textFormat: Text.PlainText
                        font: segment.font
                        color: segment.selected ? AppTheme.colors.onSecondaryContainer : AppTheme.colors.onSurface
                    }
                }

                background: Item {
                    // The end segments round their outer corners only: a fully
                    // rounded fill with a square one over its inner half.
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 1
                        radius: segment.first || segment.last ? height / 2 : 0
                        color: segment.selected ? AppTheme.colors.secondaryContainer : "transparent"
                    }
                    Rectangle {
                        visible: segment.selected && (segment.first || segment.last)
                        y: 1
                        x: segment.first ? parent.width / 2 : 0
                        width: parent.width / 2
                        height: parent.height - 2
                        color: AppTheme.colors.secondaryContainer
                    }
                    // State layer: hover, focus and press tints of the content colour.
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 1
                        radius: segment.first || segment.last ? height / 2 : 0
                        color: AppTheme.colors.onSurface
                        opacity: segment.pressed ? 0.12 : segment.hovered || segment.visualFocus ? 0.08 : 0
                    }
                    FocusRing {
                        shown: segment.visualFocus
                        shapeRadius: segment.first || segment.last ? segment.height / 2 : 0
                        gap: 0
                    }
                    Rectangle {
                        visible: !segment.last
                        anchors.right: parent.right
                        width: 1
                        height: parent.height
                        color: AppTheme.colors.outline
                    }
                }
            }
        }
    }
}
