list(APPEND APP_SOURCES
    features/group/presentation/widgets/VerseViewState.h features/group/presentation/widgets/VerseViewState.cpp
)
list(APPEND APP_QML_FILES
    features/group/presentation/widgets/VerseView.qml
)
