pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvelia

// The members offered for a mention, above the composer: three rows show,
// the rest scroll with a permanent scrollbar. With `mentionNav` (a
// MentionNavButtons) the navigator stands to the right of the list behind
// a thin separator, and the panel is at least 140 high. The scroll
// position lasts as long as the panel.
Rectangle {
    id: panel

    // Member records with "name", "profile_picture" and "user_id".
    property var suggestions: []
    property Item mentionNav: null
    // The row the keyboard stands on, marked and kept in view.
    property int currentIndex: 0
    readonly property int rows: suggestions ? suggestions.length : 0

    signal selected(var member)

    objectName: "mentionSuggestionList"
    implicitHeight: ChatViewRules.suggestionPanelHeight(rows, mentionNav !== null)
    color: AppTheme.colors.surface

    onMentionNavChanged: {
        if (mentionNav)
            mentionNav.parent = navSlot
    }
    Component.onCompleted: {
        if (mentionNav)
            mentionNav.parent = navSlot
    }

    // A soft shadow above the panel.
    Rectangle {
        anchors.bottom: parent.top
        width: parent.width
        height: 6
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, AppTheme.isDark ? 0.3 : 0.08) }
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: AppTheme.colors.outlineVariant
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list

                objectName: "mentionSuggestionView"
                anchors.bottom: parent.bottom
                width: parent.width
                height: ChatViewRules.suggestionListHeight(panel.rows)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: panel.suggestions
                ScrollBar.vertical: ScrollBar {
                    objectName: "mentionSuggestionScrollBar"
                    policy: panel.rows > 3 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                }

                // Only a click or press on a row chooses; the list's own
                // current row moves by itself whenever new members arrive.
                delegate: MentionSuggestionRow {
                    id: suggestion

                    width: ListView.view.width
                    highlighted: suggestion.index === panel.currentIndex
                    onClicked: panel.selected(suggestion.modelData)
                }

                keyNavigationEnabled: false
                onCountChanged: list.showCurrent()

                function showCurrent() {
                    if (panel.currentIndex >= 0 && panel.currentIndex < list.count)
                        list.positionViewAtIndex(panel.currentIndex, ListView.Contain)
                }

                Connections {
                    target: panel

                    function onCurrentIndexChanged() {
                        list.showCurrent()
                    }
                }
            }
        }

        Rectangle {
            visible: panel.mentionNav !== null
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: AppTheme.colors.outlineVariant
        }

        Item {
            id: navSlot

            visible: panel.mentionNav !== null
            Layout.fillHeight: true
            Layout.preferredWidth: panel.mentionNav ? panel.mentionNav.implicitWidth + 16 : 0

            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i) {
                    children[i].anchors.centerIn = navSlot
                }
            }
        }
    }
}
