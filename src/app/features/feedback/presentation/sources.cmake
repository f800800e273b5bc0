list(APPEND APP_SOURCES
    features/feedback/presentation/FeedbackFilters.h features/feedback/presentation/FeedbackFilters.cpp
    features/feedback/presentation/FeedbackListScreenState.h features/feedback/presentation/FeedbackListScreenState.cpp
    features/feedback/presentation/FeedbackDetailScreenState.h features/feedback/presentation/FeedbackDetailScreenState.cpp
    features/feedback/presentation/FeedbackFormScreenState.h features/feedback/presentation/FeedbackFormScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/feedback/presentation/FeedbackListScreen.qml
    features/feedback/presentation/FeedbackListPane.qml
    features/feedback/presentation/FeedbackCard.qml
    features/feedback/presentation/FeedbackFilterSheet.qml
    features/feedback/presentation/FeedbackDetailScreen.qml
    features/feedback/presentation/FeedbackMessageBubble.qml
    features/feedback/presentation/FeedbackFormScreen.qml
)
