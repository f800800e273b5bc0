list(APPEND APP_QML_FILES features/group/presentation/GroupListScreen.qml)
list(APPEND APP_QML_FILES features/group/presentation/JoinCodeDetailScreen.qml)
list(APPEND APP_SOURCES
    features/group/presentation/GroupCardRows.h features/group/presentation/GroupCardRows.cpp
    features/group/presentation/GroupCardModel.h features/group/presentation/GroupCardModel.cpp
    features/group/presentation/GroupColors.h features/group/presentation/GroupColors.cpp
    features/group/presentation/GroupListFilters.h features/group/presentation/GroupListFilters.cpp
    features/group/presentation/GroupListItem.h features/group/presentation/GroupListItem.cpp
    features/group/presentation/GroupListScreenState.h features/group/presentation/GroupListScreenState.cpp
    features/group/presentation/GroupDetailScreenState.h features/group/presentation/GroupDetailScreenState.cpp
    features/group/presentation/GroupChatModel.h features/group/presentation/GroupChatModel.cpp
    features/group/presentation/GroupChatState.h features/group/presentation/GroupChatState.cpp
)
list(APPEND APP_QML_FILES
    features/group/presentation/GroupCard.qml
    features/group/presentation/GroupListPane.qml
    features/group/presentation/GroupFilterSheet.qml
    features/group/presentation/CreateGroupSheet.qml
    features/group/presentation/GroupDetailScreen.qml
    features/group/presentation/GroupSummaryChip.qml
    features/group/presentation/GroupFilterChip.qml
    features/group/presentation/GroupDateField.qml
    features/group/presentation/GroupDetailPage.qml
    features/group/presentation/GroupHeaderTab.qml
    features/group/presentation/GroupReadingsPage.qml
    features/group/presentation/ReadingCard.qml
    features/group/presentation/GroupChatPage.qml
    features/group/presentation/GroupChatLine.qml
    features/group/presentation/GroupAvatar.qml
    features/group/presentation/GroupRecapLeftNotice.qml
    features/group/presentation/GroupRecapScreen.qml
    features/group/presentation/RecapMemberRow.qml
    features/group/presentation/ReadingDetailScreen.qml
)
list(APPEND APP_SOURCES
    features/group/presentation/screens/GroupSettingsScreenState.h features/group/presentation/screens/GroupSettingsScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/group/presentation/screens/GroupSettingsScreen.qml
    features/group/presentation/GroupSettingsSection.qml
    features/group/presentation/GroupSettingsPersonRow.qml
    features/group/presentation/GroupSettingsPolicyChoice.qml
)
# The people of a group: what a tap on a person offers, role changes and
# moderation; adding a person by WhatsApp number.
list(APPEND APP_SOURCES
    features/group/presentation/screens/GroupMemberActions.h features/group/presentation/screens/GroupMemberActions.cpp
    features/group/presentation/screens/AddMemberScreenState.h features/group/presentation/screens/AddMemberScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/group/presentation/screens/AddMemberScreen.qml
    features/group/presentation/GroupMemberSheet.qml
    features/group/presentation/GroupMemberConfirmDialog.qml
    features/group/presentation/GroupMemberSheetEntry.qml
)
list(APPEND APP_QML_FILES
    features/group/presentation/GroupSettingsField.qml
    features/group/presentation/GroupSettingsFieldBackground.qml
    features/group/presentation/GroupLargeAvatar.qml
)
list(APPEND APP_SOURCES
    features/group/presentation/ReadingDetailScreenState.h features/group/presentation/ReadingDetailScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/group/presentation/CatchUpSheet.qml
    features/group/presentation/KhatamScreen.qml
)
# Joining a group with a code: the join screen and the code's preview.
list(APPEND APP_SOURCES
    features/group/presentation/JoinGroupScreenState.h features/group/presentation/JoinGroupScreenState.cpp
    features/group/presentation/JoinCodeDetailScreenState.h features/group/presentation/JoinCodeDetailScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/group/presentation/JoinGroupScreen.qml
    features/group/presentation/JoinAppBar.qml
)
list(APPEND APP_QML_FILES features/group/presentation/JoinActionButton.qml)
# A group's recap page.
list(APPEND APP_SOURCES
    features/group/presentation/GroupRecapScreenState.h features/group/presentation/GroupRecapScreenState.cpp
)
