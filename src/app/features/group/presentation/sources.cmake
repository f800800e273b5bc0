list(APPEND APP_QML_FILES features/group/presentation/GroupListScreen.qml)
list(APPEND APP_QML_FILES features/group/presentation/JoinCodeDetailScreen.qml)
