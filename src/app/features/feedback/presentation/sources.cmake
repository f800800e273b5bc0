list(APPEND APP_QML_FILES features/feedback/presentation/FeedbackListScreen.qml)
