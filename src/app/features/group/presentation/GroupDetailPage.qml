import QtQuick
import Orvelia

// One page of the group detail's page view, at most 720 wide: the
// readings, the group's settings, the recap (or, after leaving, why it is
// not shown) or the chat, by the page's tab.
Item {
    id: page

    required property int tab
    required property GroupDetailScreenState screen
    required property int index

    function show() {
        if (page.tab === 0)
            content.setSource("GroupReadingsPage.qml", { screen: page.screen })
        else if (page.tab === 1)
            content.setSource("GroupChatPage.qml", { screen: page.screen })
        else if (page.tab === 2)
            content.setSource("screens/GroupSettingsScreen.qml",
                              { groupId: page.screen.groupId, previewOnly: false, standalone: false,
                                // In the group list's detail pane the list hears when the user leaves;
                                // a page of its own goes back to the first page.
                                hasLeftHandler: page.screen.embedded })
        else if (page.screen.hasLeft)
            content.setSource("GroupRecapLeftNotice.qml", {})
        else
            content.setSource("GroupRecapScreen.qml", { groupId: page.screen.groupId })
    }

    objectName: "groupDetailPage:" + index

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 720

        Loader {
            id: content
        }
    }

    // The settings page tells when the user left the group.
    Connections {
        target: page.tab === 2 ? content.item : null
        ignoreUnknownSignals: true

        function onLeftGroup() {
            page.screen.settingsLeft()
        }
    }

    Connections {
        target: page.screen

        function onGroupChanged() {
            if (page.tab === 3)
                page.show()
        }
    }

    Component.onCompleted: show()
}
