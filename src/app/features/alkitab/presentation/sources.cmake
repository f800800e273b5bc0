list(APPEND APP_QML_FILES features/alkitab/presentation/AlkitabScreen.qml)
