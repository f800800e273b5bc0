import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// An action of the selection bar: an icon over its label, in the primary colour.
AbstractButton {
    id: action

    property string iconName

    implicitHeight: 56
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.role: Accessible.Button
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 12
        color: action.down ? Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.12)
                           : action.hovered || action.visualFocus ? Qt.rgba(AppTheme.colors.primary.r, AppTheme.colors.primary.g, AppTheme.colors.primary.b, 0.08)
                                                                  : "transparent"
    }
    contentItem: ColumnLayout {
        spacing: 2

        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            name: action.iconName
            size: 24
            color: AppTheme.colors.primary
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: action.text
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(12, Font.Medium)
            color: AppTheme.colors.primary
        }
    }
}
