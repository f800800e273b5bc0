import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One person of a group settings list: the round avatar (a tap shows it
// large), the name with the creator's badge or the line of who invited the
// person or how they left, and the word for the person's standing
// ("menunggu" for an invitee, "moderator" for a moderator) with a chevron.
// A divider follows unless the row is the last one. An invitee's row does
// not react; any other row says `activated`.
ItemDelegate {
    id: row

    // A row map of GroupSettingsScreenState's lists.
    required property var person
    readonly property bool pending: row.person.isPending === true

    signal activated(var person)
    signal avatarTapped(var person)

    objectName: "personRow"
    padding: 0
    topInset: 0
    bottomInset: 0
    hoverEnabled: !row.pending
    focusPolicy: row.pending ? Qt.NoFocus : Qt.StrongFocus
    Accessible.name: row.person.name
    Accessible.description: row.person.isCreator ? "Pembuat Grup" : row.person.inviterLabel
    Accessible.onPressAction: row.clicked()
    onClicked: {
        if (!row.pending)
            row.activated(row.person)
    }

    background: Rectangle {
        radius: 8
        color: row.visualFocus || (row.hovered && !row.pending) ? AppTheme.colors.surfaceContainerHigh : "transparent"
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            spacing: 12

            UserAvatar {
                objectName: "personAvatar"
                implicitWidth: 28
                implicitHeight: 28
                ring: 1
                ringColor: AppTheme.bodyTextColor
                initialsPixelSize: 11
                backdrop: AppTheme.colors.surfaceContainerLow
                source: row.person.picture
                initials: row.person.initials

                TapHandler {
                    // Takes the tap for itself: the row does not react.
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: row.avatarTapped(row.person)
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    objectName: "personName"
                    Layout.fillWidth: true
                    text: row.person.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(15, Font.DemiBold)
                    color: AppTheme.bodyTextColor
                }

                Row {
                    objectName: "creatorBadge"
                    visible: row.person.isCreator === true
                    spacing: 4

                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "star"
                        size: 14
                        color: AppTheme.goldOnSurface
                    }

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Pembuat Grup"
                        textFormat: Text.PlainText
                        font: AppTheme.bodyFont(12, Font.DemiBold)
                        color: AppTheme.goldOnSurface
                    }
                }

                Label {
                    objectName: "personLine"
                    Layout.fillWidth: true
                    visible: row.person.isCreator !== true
                    text: row.person.inviterLabel
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.bodyFont(12)
                    color: AppTheme.colors.onSurfaceVariant
                }
            }

            Label {
                objectName: "personRole"
                visible: text !== ""
                text: row.pending ? "menunggu" : (row.person.isModerator ? "moderator" : "")
                textFormat: Text.PlainText
                font.italic: true
                font.pixelSize: 13
                color: AppTheme.colors.onSurfaceVariant
            }

            AppIcon {
                visible: !row.pending
                name: "chevron_right"
                size: 20
                color: AppTheme.colors.onSurfaceVariant
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            visible: !row.person.isLast
            color: AppTheme.colors.outlineVariant
        }
    }
}
