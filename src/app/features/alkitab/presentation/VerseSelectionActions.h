#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

class ArchiveNotifier;
class AuthNotifier;

/// The verses a selection bar acts on: one chapter of one book.
struct VerseSelection
{
    int bookId = 0;
    QString chapter;
    /// The selected numbers, sorted by their integer values.
    QStringList verses;
    /// The reference the bar shows, passed on with a note and a highlight.
    QString reference;
    /// One "<number>. <text>" line per selected verse, for a new note.
    QString quoteText;
};

/// The actions of a verse selection that need a signed-in user: writing a
/// note about it, highlighting it in a palette colour and erasing its
/// highlight. The scripture reader and a reading's verse view both use
/// them; they differ only in what a user without a sign-in is told.
class VerseSelectionActions : public QObject
{
    Q_OBJECT
public:
    /// What a user without a sign-in meets.
    struct SignInPrompt
    {
        QString message;
        int durationMs = 4000;
        /// The sign-in page opens as well.
        bool openLogin = false;
    };

    explicit VerseSelectionActions(SignInPrompt prompt, QObject *parent = nullptr);

    /// Opens the note editor for the selection; when it closes, `done`
    /// follows and the archive reloads.
    void writeNote(const VerseSelection &selection);
    /// Saves the selection as a highlight in the palette colour at
    /// `paletteIndex`; `done` follows when the archive reports success.
    void highlight(const VerseSelection &selection, int paletteIndex);
    /// Removes the selection's highlight; `done` follows on success.
    void eraseHighlight(const VerseSelection &selection);

Q_SIGNALS:
    /// The action ended so that the selection it acted on is used up.
    void done();

private:
    bool signedInOrPrompt() const;
    QCoro::Task<> runNote(VerseSelection selection);
    QCoro::Task<> runHighlight(VerseSelection selection, QString color);
    QCoro::Task<> runErase(VerseSelection selection);

    SignInPrompt m_prompt;
    QPointer<ArchiveNotifier> m_archive;
    QPointer<AuthNotifier> m_auth;
};
