# The chat's view components: line text with mentions and search hits,
# bubbles and the other kinds of line, reactions, the long-press menu and
# the floating controls over the list.
list(APPEND APP_SOURCES
    features/group/presentation/ChatViewRules.h features/group/presentation/ChatViewRules.cpp
    features/group/presentation/MentionTextFormatter.h features/group/presentation/MentionTextFormatter.cpp
)
list(APPEND APP_QML_FILES
    features/group/presentation/chat/MentionText.qml
    features/group/presentation/chat/CountBadge.qml
    features/group/presentation/chat/MentionSuggestionList.qml
    features/group/presentation/chat/MentionNavButtons.qml
    features/group/presentation/chat/ChatSearchBar.qml
    features/group/presentation/chat/ChatSearchButton.qml
    features/group/presentation/chat/ScrollToBottomButton.qml
    features/group/presentation/chat/ChatDateHeader.qml
    features/group/presentation/chat/UnreadDivider.qml
    features/group/presentation/chat/ChatBubble.qml
    features/group/presentation/chat/MemberJoinedLine.qml
    features/group/presentation/chat/SystemBadge.qml
    features/group/presentation/chat/ReactionBadge.qml
    features/group/presentation/chat/ReactionDetailsSheet.qml
    features/group/presentation/chat/ChatLineMenu.qml
    features/group/presentation/chat/EmojiPickerSheet.qml
    features/group/presentation/chat/RaisedCircleButton.qml
    features/group/presentation/chat/MentionSuggestionRow.qml
    features/group/presentation/chat/ReactionDetailsRow.qml
    features/group/presentation/chat/QuickReactionButton.qml
    features/group/presentation/chat/MarkedLineText.qml
    features/group/presentation/chat/ChatBubbleRow.qml
    features/group/presentation/chat/ChatBubbleAvatar.qml
    features/group/presentation/chat/ChatBubbleQuote.qml
    features/group/presentation/chat/ChatBubbleReactions.qml
    features/group/presentation/chat/MemberJoinedRow.qml
    features/group/presentation/chat/SystemBadgeRow.qml
)
