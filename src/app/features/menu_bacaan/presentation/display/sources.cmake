list(APPEND APP_SOURCES
    features/menu_bacaan/presentation/display/UkuranTampilanNotifier.h features/menu_bacaan/presentation/display/UkuranTampilanNotifier.cpp
)
list(APPEND APP_QML_FILES
    features/menu_bacaan/presentation/display/PengaturanTampilanPage.qml
    features/menu_bacaan/presentation/display/UkuranRadioOption.qml
)
