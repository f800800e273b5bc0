#pragma once

#include "features/alkitab/data/ScriptureRecords.h"

#include <QList>
#include <QString>

#include <optional>

/// The verse search as its page shows it. Immutable: changes are made with
/// `copyWith`.
struct SearchState
{
    /// A search request is running.
    bool isLoading = false;
    /// The message of the last failed search.
    std::optional<QString> error;
    /// The verses of the last successful search, in the reply's order.
    QList<ScriptureVerse> results;
    /// The search field's text as last typed, untrimmed.
    QString query;

    /// What `copyWith` changes: a field left empty keeps its value;
    /// `clearError` wins over a given error.
    struct Change
    {
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<QList<ScriptureVerse>> results;
        std::optional<QString> query;
        bool clearError = false;
    };

    SearchState copyWith(const Change &change) const
    {
        SearchState next = *this;
        if (change.isLoading)
            next.isLoading = *change.isLoading;
        if (change.error)
            next.error = change.error;
        if (change.results)
            next.results = *change.results;
        if (change.query)
            next.query = *change.query;
        if (change.clearError)
            next.error.reset();
        return next;
    }

    bool operator==(const SearchState &) const = default;
};
