import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// One member of the group's recap: the number as shown, the name and the
// emoji of the readings of the member's current week. The whole row is a
// tap target that asks for the member's statistics.
AbstractButton {
    id: row

    // A row of GroupRecapScreenState.rows: "number", "name", "emojis", "userId".
    required property var modelData
    required property int index

    // The member's statistics are asked for (the user id is empty when the
    // member has none).
    signal openMemberStatistics(int row, string userId, string name)

    objectName: "recapMemberRow:" + index
    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: row.modelData.number + " " + row.modelData.name
    Accessible.onPressAction: row.clicked()
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    onClicked: row.openMemberStatistics(row.index, row.modelData.userId, row.modelData.name)

    background: Rectangle {
        color: row.down ? Qt.rgba(AppTheme.colors.onSurface.r, AppTheme.colors.onSurface.g, AppTheme.colors.onSurface.b, 0.10)
                        : row.hovered || row.visualFocus
                          ? Qt.rgba(AppTheme.colors.onSurface.r, AppTheme.colors.onSurface.g, AppTheme.colors.onSurface.b, 0.05)
                          : "transparent"

        // The thin divider above every row but the first, inset 16 on both sides.
        Rectangle {
            x: 16
            width: parent.width - 32
            height: 1
            visible: row.index > 0
            color: AppTheme.colors.outlineVariant
        }

        FocusRing {
            shown: row.visualFocus
            shapeRadius: 0
        }
    }

    contentItem: RowLayout {
        spacing: 0

        Text {
            objectName: "recapNumber"
            Layout.preferredWidth: 28
            text: row.modelData.number
            textFormat: Text.PlainText
            font: AppTheme.bodyFont(14)
            color: AppTheme.colors.onSurfaceVariant
        }
        Text {
            objectName: "recapName"
            Layout.fillWidth: true
            text: row.modelData.name
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: AppTheme.bodyFont(14, Font.Bold)
            color: AppTheme.colors.primary
        }
        Text {
            objectName: "recapEmojis"
            Layout.leftMargin: 8
            visible: text !== ""
            text: row.modelData.emojis
            textFormat: Text.PlainText
            font.family: "Noto Color Emoji"
            font.pixelSize: 16
        }
    }
}
