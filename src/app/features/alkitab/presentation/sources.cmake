list(APPEND APP_QML_FILES features/alkitab/presentation/AlkitabScreen.qml)
list(APPEND APP_SOURCES
    features/alkitab/presentation/providers/AlkitabNotifier.h features/alkitab/presentation/providers/AlkitabNotifier.cpp
    features/alkitab/presentation/providers/AlkitabState.h
    features/alkitab/presentation/providers/ArchiveNotifier.h features/alkitab/presentation/providers/ArchiveNotifier.cpp
    features/alkitab/presentation/providers/ArchiveState.h
)
list(APPEND APP_SOURCES
    features/alkitab/presentation/providers/ReaderSettings.h features/alkitab/presentation/providers/ReaderSettings.cpp
    features/alkitab/presentation/providers/ReaderSettingsNotifier.h features/alkitab/presentation/providers/ReaderSettingsNotifier.cpp
)
list(APPEND APP_SOURCES
    features/alkitab/presentation/widgets/ReaderSettingsDialogState.h features/alkitab/presentation/widgets/ReaderSettingsDialogState.cpp
)
