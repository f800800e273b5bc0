import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One tappable row of the archive and the search lists: a leading icon or
// colour dot, a title, a subtitle and a chevron, with a thin
// divider below unless it is the last row.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    property int subtitleLines: 1
    property font titleFont: AppTheme.bodyFont(16, Font.DemiBold)
    property color titleColor: AppTheme.colors.onSurface
    property font subtitleFont: AppTheme.bodyFont(14)
    property real subtitleLineHeight: 1
    property bool divider: true
    // What stands before the texts: a Material icon, or a colour dot
    // when `dotColor` is set.
    property string leadingIcon
    property color leadingIconColor: AppTheme.colors.primary
    property color dotColor: "transparent"

    // Chosen by click, Enter or the accessibility action.
    signal activated()

    width: parent ? parent.width : 360
    leftPadding: 16
    rightPadding: 8
    topPadding: 12
    bottomPadding: 12
    focusPolicy: Qt.StrongFocus

    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    onClicked: activated()

    contentItem: RowLayout {
        spacing: 16

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            visible: row.dotColor.a > 0
            implicitWidth: 24
            implicitHeight: 24
            radius: 12
            color: row.dotColor
            border.width: 1
            border.color: AppTheme.colors.outline
        }

        AppIcon {
            Layout.alignment: Qt.AlignVCenter
            visible: row.leadingIcon.length > 0 && row.dotColor.a === 0
            name: row.leadingIcon
            color: row.leadingIconColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font: row.titleFont
                color: row.titleColor
                wrapMode: Text.Wrap
            }

            Label {
                Layout.fillWidth: true
                visible: row.subtitle.length > 0
                text: row.subtitle
                textFormat: Text.PlainText
                font: row.subtitleFont
                color: AppTheme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                maximumLineCount: row.subtitleLines
                elide: Text.ElideRight
                lineHeight: row.subtitleLineHeight
            }
        }

        AppIcon {
            Layout.alignment: Qt.AlignVCenter
            name: "chevron_right"
        }
    }

    Rectangle {
        visible: row.divider
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: AppTheme.colors.outlineVariant
    }
}
