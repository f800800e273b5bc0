list(APPEND APP_SOURCES
    features/menu_bacaan/presentation/kata_pengantar/KataPengantarText.h
    features/menu_bacaan/presentation/kata_pengantar/KataPengantarText.cpp
    features/menu_bacaan/presentation/kata_pengantar/KataPengantarPageState.h
    features/menu_bacaan/presentation/kata_pengantar/KataPengantarPageState.cpp
    features/menu_bacaan/presentation/kata_pengantar/TambahKataPengantarPageState.h
    features/menu_bacaan/presentation/kata_pengantar/TambahKataPengantarPageState.cpp
)
list(APPEND APP_QML_FILES
    features/menu_bacaan/presentation/kata_pengantar/KataPengantarPage.qml
    features/menu_bacaan/presentation/kata_pengantar/KataPengantarCard.qml
    features/menu_bacaan/presentation/kata_pengantar/TambahKataPengantarPage.qml
)
