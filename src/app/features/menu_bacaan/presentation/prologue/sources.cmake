list(APPEND APP_SOURCES
    features/menu_bacaan/presentation/prologue/PrologBacaanPageState.h
    features/menu_bacaan/presentation/prologue/PrologBacaanPageState.cpp
)
list(APPEND APP_QML_FILES
    features/menu_bacaan/presentation/prologue/PrologBacaanPage.qml
)
