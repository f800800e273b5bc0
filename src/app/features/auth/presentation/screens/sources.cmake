list(APPEND APP_QML_FILES features/auth/presentation/screens/LoginScreen.qml)
