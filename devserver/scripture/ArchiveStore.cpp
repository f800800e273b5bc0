/*
 * Changes the users' archives in memory. Highlights and notes are recognised by book, chapter and
 * exact verse list, history entries by scripture type, book and chapter. The first change for a
 * user creates an empty archive, and callers get copies of what was stored.
 */
#include "ArchiveStore.h"

#include <algorithm>

ArchiveStore::Highlight ArchiveStore::saveHighlight(int userId, int bookId, int chapter, const QList<int> &verses,
                                                    const QString &color, const QString &reference)
{
    QList<Highlight> &highlights = m_users[userId].highlights;
    // The lists are compared in order, so 4, 3 is not the same as 3, 4.
    const auto same = std::find_if(highlights.begin(), highlights.end(), [&](const Highlight &entry) {
        return entry.bookId == bookId && entry.chapter == chapter && entry.verses == verses;
    });
    if (same != highlights.end()) {
        same->color = color;
        same->reference = reference;
        return *same;
    }
    // A verse carries one colour: it leaves the highlights it was in.
    clearHighlight(userId, bookId, chapter, verses);
    Highlight created { m_nextHighlightId++, bookId, chapter, verses, color, reference };
    m_users[userId].highlights.append(created);
    return created;
}

void ArchiveStore::clearHighlight(int userId, int bookId, int chapter, const QList<int> &verses)
{
    QList<Highlight> &highlights = m_users[userId].highlights;
    // Clearing verse 4 from a highlight on 3, 4, 5 leaves 3 and 5 under the same id and colour.
    for (Highlight &entry : highlights) {
        if (entry.bookId == bookId && entry.chapter == chapter)
            entry.verses.removeIf([&](int verse) { return verses.contains(verse); });
    }
    highlights.removeIf([](const Highlight &entry) { return entry.verses.isEmpty(); });
}

ArchiveStore::Note ArchiveStore::saveNote(int userId, const Note &note)
{
    QList<Note> &notes = m_users[userId].notes;
    const auto same = std::find_if(notes.begin(), notes.end(), [&](const Note &entry) {
        return entry.bookId == note.bookId && entry.chapter == note.chapter && entry.verses == note.verses;
    });
    if (same != notes.end()) {
        // The id in the caller's note is ignored: an updated note keeps its own, a new one gets
        // the next number.
        const int id = same->id;
        *same = note;
        same->id = id;
        return *same;
    }
    Note created = note;
    created.id = m_nextNoteId++;
    notes.append(created);
    return created;
}

bool ArchiveStore::deleteNote(int userId, int noteId)
{
    return m_users[userId].notes.removeIf([&](const Note &entry) { return entry.id == noteId; }) > 0;
}

ArchiveStore::HistoryEntry ArchiveStore::recordReading(int userId, int scriptureTypeId, int bookId, int chapter)
{
    QList<HistoryEntry> &history = m_users[userId].history;
    // Removed first, so a chapter read again moves up under a new id instead of appearing twice.
    history.removeIf([&](const HistoryEntry &entry) {
        return entry.scriptureTypeId == scriptureTypeId && entry.bookId == bookId && entry.chapter == chapter;
    });
    HistoryEntry entry { m_nextHistoryId++, scriptureTypeId, bookId, chapter, QDateTime::currentDateTimeUtc() };
    history.prepend(entry);
    // The newest entry is in front, so the cut drops the oldest.
    if (history.size() > historyLimit)
        history.resize(historyLimit);
    return entry;
}
