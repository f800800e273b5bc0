list(APPEND APP_SOURCES
    features/menu_bacaan/presentation/MenuBacaanPageState.h features/menu_bacaan/presentation/MenuBacaanPageState.cpp
)
list(APPEND APP_QML_FILES
    features/menu_bacaan/presentation/MenuBacaanPage.qml
    features/menu_bacaan/presentation/MenuBacaanList.qml
    features/menu_bacaan/presentation/MenuBacaanCard.qml
    features/menu_bacaan/presentation/MenuMoveDialog.qml
)
