import QtQuick
import QtQuick.Layouts
import Orvelia

// A member-joined line: a card on the left with the member's avatar,
// "<name> bergabung sebagai anggota." in italics and the time.
Item {
    id: line

    // The line's "user_name"; "Seseorang" when missing.
    property string name
    // An address for the member's picture; empty for none.
    property string picture
    property string time
    readonly property string shownName: ChatViewRules.nameOrSomeone(name)

    objectName: "memberJoinedLine"
    implicitHeight: card.height + 8
    Accessible.role: Accessible.ListItem
    Accessible.name: joinedText.text

    Rectangle {
        id: card

        x: 12
        y: 4
        width: Math.min(row.implicitWidth + 20, line.width - 24)
        height: row.implicitHeight + 12
        radius: 12
        color: AppTheme.colors.surfaceContainerHigh

        RowLayout {
            id: row

            x: 10
            y: 6
            width: parent.width - 20
            spacing: 8

            GroupAvatar {
                radius: 12
                picture: line.picture
                initial: ChatViewRules.avatarInitial(line.shownName)
            }
            Text {
                id: joinedText

                objectName: "memberJoinedText"
                Layout.fillWidth: true
                text: line.shownName + " bergabung sebagai anggota."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: AppTheme.bodyFontFamily
                font.pixelSize: 13
                font.italic: true
                color: AppTheme.colors.onSurface
            }
            Text {
                visible: line.time.length > 0
                text: line.time
                textFormat: Text.PlainText
                font: AppTheme.bodyFont(11)
                color: AppTheme.colors.onSurfaceVariant
            }
        }
    }
}
