#pragma once

#include "features/alkitab/data/ScriptureRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Which version, book and chapter the reader shows, the lists its pickers
/// offer, the verses of the chosen chapter and a verse to scroll to.
/// Immutable: changes are made with `copyWith`.
struct AlkitabState
{
    bool isLoadingTypes = false;
    bool isLoadingBooks = false;
    bool isLoadingChapters = false;
    bool isLoadingVerses = false;
    QList<ScriptureType> types;
    QList<ScriptureBook> books;
    QStringList chapters;
    QList<ScriptureVerse> verses;
    std::optional<ScriptureType> selectedType;
    std::optional<ScriptureBook> selectedBook;
    std::optional<QString> selectedChapter;
    /// A verse number the reader screen is asked to scroll to.
    std::optional<QString> targetVerse;
    /// The text of the last failed load.
    std::optional<QString> error;

    /// What `copyWith` changes: a field left empty keeps its value; a clear
    /// flag wins over a value given for its field. A chosen version is only
    /// ever replaced, never cleared.
    struct Change
    {
        std::optional<bool> isLoadingTypes;
        std::optional<bool> isLoadingBooks;
        std::optional<bool> isLoadingChapters;
        std::optional<bool> isLoadingVerses;
        std::optional<QList<ScriptureType>> types;
        std::optional<QList<ScriptureBook>> books;
        std::optional<QStringList> chapters;
        std::optional<QList<ScriptureVerse>> verses;
        std::optional<ScriptureType> selectedType;
        std::optional<ScriptureBook> selectedBook;
        std::optional<QString> selectedChapter;
        std::optional<QString> targetVerse;
        std::optional<QString> error;
        bool clearBook = false;
        bool clearChapter = false;
        bool clearVerses = false;
        bool clearTargetVerse = false;
        bool clearError = false;
    };

    AlkitabState copyWith(const Change &change) const
    {
        AlkitabState next = *this;
        if (change.isLoadingTypes)
            next.isLoadingTypes = *change.isLoadingTypes;
        if (change.isLoadingBooks)
            next.isLoadingBooks = *change.isLoadingBooks;
        if (change.isLoadingChapters)
            next.isLoadingChapters = *change.isLoadingChapters;
        if (change.isLoadingVerses)
            next.isLoadingVerses = *change.isLoadingVerses;
        if (change.types)
            next.types = *change.types;
        if (change.books)
            next.books = *change.books;
        if (change.chapters)
            next.chapters = *change.chapters;
        if (change.verses)
            next.verses = *change.verses;
        if (change.selectedType)
            next.selectedType = change.selectedType;
        if (change.selectedBook)
            next.selectedBook = change.selectedBook;
        if (change.selectedChapter)
            next.selectedChapter = change.selectedChapter;
        if (change.targetVerse)
            next.targetVerse = change.targetVerse;
        if (change.error)
            next.error = change.error;
        if (change.clearBook)
            next.selectedBook.reset();
        if (change.clearChapter)
            next.selectedChapter.reset();
        if (change.clearVerses)
            next.verses.clear();
        if (change.clearTargetVerse)
            next.targetVerse.reset();
        if (change.clearError)
            next.error.reset();
        return next;
    }

    bool operator==(const AlkitabState &) const = default;
};
