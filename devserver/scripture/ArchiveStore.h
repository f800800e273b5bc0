#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Each user's personal archive in the stand-in service: highlights, notes
/// and reading history, kept in memory. Every call names the user; nothing
/// of one user is reachable through another.
class ArchiveStore
{
public:
    struct Highlight
    {
        int id = 0;
        int bookId = 0;
        int chapter = 0;
        QList<int> verses;
        QString color;
        QString reference;
    };

    struct Note
    {
        int id = 0;
        int bookId = 0;
        int chapter = 0;
        QList<int> verses;
        QString reference;
        QString title;
        QString content;
    };

    struct HistoryEntry
    {
        int id = 0;
        int scriptureTypeId = 0;
        int bookId = 0;
        int chapter = 0;
        QDateTime updatedAt;
    };

    /// How many history entries a user keeps.
    static constexpr int historyLimit = 50;

    QList<Highlight> highlights(int userId) const { return m_users.value(userId).highlights; }
    QList<Note> notes(int userId) const { return m_users.value(userId).notes; }
    /// Newest first.
    QList<HistoryEntry> history(int userId) const { return m_users.value(userId).history; }

    /// Marks the verses with `color`: verses taken by another highlight of
    /// the chapter leave it; a highlight on exactly these verses is updated.
    Highlight saveHighlight(int userId, int bookId, int chapter, const QList<int> &verses, const QString &color,
                            const QString &reference);
    /// Clears the verses from every highlight of the chapter.
    void clearHighlight(int userId, int bookId, int chapter, const QList<int> &verses);
    /// A note on exactly these verses is updated; otherwise a new one is made.
    Note saveNote(int userId, const Note &note);
    /// False when the user has no note with that id.
    bool deleteNote(int userId, int noteId);
    /// Moves the chapter to the front of the history.
    HistoryEntry recordReading(int userId, int scriptureTypeId, int bookId, int chapter);

private:
    struct UserArchive
    {
        QList<Highlight> highlights;
        QList<Note> notes;
        QList<HistoryEntry> history;
    };

    QHash<int, UserArchive> m_users;
    // Ids are unique across users, as a real table's would be.
    int m_nextHighlightId = 1;
    int m_nextNoteId = 1;
    int m_nextHistoryId = 1;
};
