list(APPEND APP_QML_FILES features/menu_bacaan/presentation/MenuBacaanPage.qml)
