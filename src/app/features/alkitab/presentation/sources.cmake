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
list(APPEND APP_SOURCES
    features/alkitab/presentation/ReaderText.h features/alkitab/presentation/ReaderText.cpp
    features/alkitab/presentation/ReaderFoldGeometry.h features/alkitab/presentation/ReaderFoldGeometry.cpp
    features/alkitab/presentation/VerseDocument.h features/alkitab/presentation/VerseDocument.cpp
    features/alkitab/presentation/VerseSelectionActions.h features/alkitab/presentation/VerseSelectionActions.cpp
    features/alkitab/presentation/screens/AlkitabScreenState.h features/alkitab/presentation/screens/AlkitabScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/alkitab/presentation/screens/ArchiveScreen.qml
    features/alkitab/presentation/screens/NoteEditorScreen.qml
    features/alkitab/presentation/screens/SearchScreen.qml
    features/alkitab/presentation/widgets/BookPanel.qml
    features/alkitab/presentation/widgets/BookPanelEntry.qml
    features/alkitab/presentation/widgets/ChapterChip.qml
    features/alkitab/presentation/widgets/ChapterStepButton.qml
    features/alkitab/presentation/widgets/DashedUnderlines.qml
    features/alkitab/presentation/widgets/PaletteSwatch.qml
    features/alkitab/presentation/widgets/ReaderChooser.qml
    features/alkitab/presentation/widgets/ReaderControls.qml
    features/alkitab/presentation/widgets/ReaderHeader.qml
    features/alkitab/presentation/widgets/ReaderSettingsDialog.qml
    features/alkitab/presentation/widgets/ReferenceDialog.qml
    features/alkitab/presentation/widgets/SelectionAction.qml
    features/alkitab/presentation/widgets/SelectionBar.qml
    features/alkitab/presentation/widgets/TextColorSwatch.qml
    features/alkitab/presentation/widgets/VerseTextView.qml
)
list(APPEND APP_SOURCES
    features/alkitab/presentation/providers/ReaderJump.h features/alkitab/presentation/providers/ReaderJump.cpp
    features/alkitab/presentation/providers/SearchState.h
    features/alkitab/presentation/providers/SearchNotifier.h features/alkitab/presentation/providers/SearchNotifier.cpp
    features/alkitab/presentation/screens/ArchiveLists.h features/alkitab/presentation/screens/ArchiveLists.cpp
    features/alkitab/presentation/screens/ArchiveScreenState.h features/alkitab/presentation/screens/ArchiveScreenState.cpp
    features/alkitab/presentation/screens/NoteEditorScreenState.h features/alkitab/presentation/screens/NoteEditorScreenState.cpp
    features/alkitab/presentation/screens/SearchScreenState.h features/alkitab/presentation/screens/SearchScreenState.cpp
)
list(APPEND APP_QML_FILES
    features/alkitab/presentation/screens/ArchiveNoteDetail.qml
    features/alkitab/presentation/screens/ArchiveNoteList.qml
    features/alkitab/presentation/screens/ArchiveRow.qml
    features/alkitab/presentation/screens/ArchiveTabEmpty.qml
    features/alkitab/presentation/screens/ConfirmDeleteDialog.qml
)
