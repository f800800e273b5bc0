#pragma once

#include "features/alkitab/data/ArchiveRecords.h"

#include <QList>
#include <QString>

#include <optional>

/// The signed-in user's highlights, notes and reading history as the
/// screens see them. Immutable: changes are made with `copyWith`.
struct ArchiveState
{
    /// A full reload or a note change is under way.
    bool isLoading = false;
    /// The text of the last failed reload or note change.
    std::optional<QString> error;
    /// In the server's order, with local changes applied.
    QList<UserHighlight> highlights;
    QList<UserNote> notes;
    /// Newest first; at most 20 entries after a local addition.
    QList<UserReadingHistory> history;

    /// What `copyWith` changes: a field left empty keeps its value;
    /// `clearError` wins over a given error.
    struct Change
    {
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<QList<UserHighlight>> highlights;
        std::optional<QList<UserNote>> notes;
        std::optional<QList<UserReadingHistory>> history;
        bool clearError = false;
    };

    ArchiveState copyWith(const Change &change) const
    {
        ArchiveState next = *this;
        if (change.isLoading)
            next.isLoading = *change.isLoading;
        if (change.error)
            next.error = change.error;
        if (change.highlights)
            next.highlights = *change.highlights;
        if (change.notes)
            next.notes = *change.notes;
        if (change.history)
            next.history = *change.history;
        if (change.clearError)
            next.error.reset();
        return next;
    }

    bool operator==(const ArchiveState &) const = default;
};
