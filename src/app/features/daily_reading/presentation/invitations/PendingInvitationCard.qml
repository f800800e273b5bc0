import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

// One pending group invitation on the dashboard: the inviter's picture or
// initials, who invites into which group, and while the invitation ends
// within two hours a red look with a countdown. The whole card is one tap
// target (`tapped`).
ItemDelegate {
    id: card

    // The invitation as the service listed it.
    required property var invitation

    signal tapped()

    readonly property bool expiringSoon: cardState.expiringSoon
    readonly property color soonFill: AppTheme.colors.errorContainer.a > 0 ? AppTheme.colors.errorContainer
                                                                          : AppTheme.colors.error

    objectName: "pendingInvitationCard"
    padding: 0
    topInset: 0
    bottomInset: 0
    implicitWidth: 360
    implicitHeight: frame.height + 12
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    // The name stays put while the countdown runs: the time is a label of its own.
    Accessible.name: cardState.invitedByName + " mengundang Anda bergabung ke " + cardState.groupName
                     + (card.expiringSoon ? ", segera berakhir" : "")
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: card.tapped()

    background: null

    contentItem: Item {}

    PendingInvitationCardState {
        id: cardState

        invitation: card.invitation
        // Seconds are counted only while someone can see them.
        shown: card.visible && card.Window.visibility !== Window.Hidden
               && card.Window.visibility !== Window.Minimized
    }

    Rectangle {
        id: frame

        objectName: "pendingInvitationFrame"
        width: parent.width
        height: body.implicitHeight + 32
        radius: 16
        color: card.expiringSoon ? Qt.rgba(card.soonFill.r, card.soonFill.g, card.soonFill.b, 0.8)
                                 : Qt.rgba(AppTheme.brand.gold.r, AppTheme.brand.gold.g, AppTheme.brand.gold.b, 0.08)
        border.width: 1.5
        border.color: card.expiringSoon ? AppTheme.colors.error : AppTheme.brand.gold

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppTheme.colors.onSurface
            opacity: card.down ? 0.1 : card.hovered ? 0.05 : 0
        }

        FocusRing {
            shown: card.visualFocus
            shapeRadius: parent.radius
        }

        RowLayout {
            id: body

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 14

            UserAvatar {
                objectName: "pendingInvitationAvatar"
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 50
                implicitHeight: 50
                source: cardState.picture
                initials: cardState.initials
                initialsPixelSize: 16
                ring: 2
                ringColor: AppTheme.brand.gold
                fill: AppTheme.brand.navy
                initialsColor: AppTheme.brand.onNavy
                // The card's tint over the page it stands on.
                backdrop: Qt.tint(AppTheme.colors.surface, frame.color)
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    objectName: "pendingInvitationInviter"
                    Layout.fillWidth: true
                    text: cardState.invitedByName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.titleFont(18)
                    color: AppTheme.colors.primary
                }

                Label {
                    Layout.fillWidth: true
                    text: "mengundang Anda bergabung ke"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyFont(13)
                    color: AppTheme.colors.onSurfaceVariant
                }

                Label {
                    objectName: "pendingInvitationGroup"
                    Layout.fillWidth: true
                    text: cardState.groupName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.titleFont(18)
                    color: AppTheme.colors.primary
                }

                Flow {
                    objectName: "pendingInvitationCountdownRow"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    visible: card.expiringSoon
                    spacing: 4

                    AppIcon {
                        name: "warning_amber"
                        size: 16
                        color: AppTheme.colors.error
                    }

                    Label {
                        text: "Segera berakhir dalam: "
                        textFormat: Text.PlainText
                        Accessible.ignored: true
                        font: AppTheme.bodyFont(13)
                        color: AppTheme.colors.error
                    }

                    Row {
                        id: countdown

                        objectName: "pendingInvitationCountdown"

                        // Read by tests and assistive technology as one text; the
                        // characters drawn below it are not read one by one.
                        property string text: cardState.countdownText

                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Segera berakhir dalam " + text

                        // One cell a character, made once: a tick changes the
                        // text of the cells whose character changed, nothing else.
                        Repeater {
                            model: countdown.text.length

                            delegate: CountdownCharacter {}
                            onItemAdded: (index, item) => {
                                item.glyph = Qt.binding(() => countdown.text.charAt(index))
                            }
                        }
                    }
                }
            }

            AppIcon {
                Layout.alignment: Qt.AlignVCenter
                name: "arrow_forward_ios"
                size: 16
                color: card.expiringSoon ? AppTheme.colors.error : AppTheme.colors.onSurfaceVariant
            }
        }
    }
}
