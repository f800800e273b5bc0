list(APPEND APP_SOURCES
    features/menu_bacaan/presentation/edit/UbahMenuBacaanPageState.h
    features/menu_bacaan/presentation/edit/UbahMenuBacaanPageState.cpp
)
list(APPEND APP_QML_FILES
    features/menu_bacaan/presentation/edit/UbahMenuBacaanPage.qml
    features/menu_bacaan/presentation/edit/BacaanRangeDropdown.qml
    features/menu_bacaan/presentation/edit/BacaanRangeSelectors.qml
)
