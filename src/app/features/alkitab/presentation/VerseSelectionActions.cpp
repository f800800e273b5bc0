/*
 * Checks that a selection is usable and the user signed in, then starts a coroutine that does the
 * work and emits `done` when the selection is used up. The public methods return without waiting,
 * so each coroutine takes its own copy of the selection. The object can be deleted while one
 * waits, which is why a guarded pointer is tested after each wait before members are touched.
 */
#include "VerseSelectionActions.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"
#include "features/alkitab/presentation/ReaderText.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/auth/presentation/screens/AuthPages.h"

#include <QUrl>
#include <QVariantMap>

// Needs a current `AppScope`. The notifiers are held by guarded pointers, which turn null if one
// of them is deleted first.
VerseSelectionActions::VerseSelectionActions(SignInPrompt prompt, QObject *parent)
    : QObject(parent)
    , m_prompt(std::move(prompt))
{
    AppScope *scope = AppScope::current();
    m_archive = scope->get<ArchiveNotifier>();
    m_auth = scope->get<AuthNotifier>();
}

// Counts as signed in when the auth state holds a verify result. Otherwise it shows the prompt, so
// callers ask it last, after the checks that should fail silently.
bool VerseSelectionActions::signedInOrPrompt() const
{
    if (m_auth && m_auth->state().lastVerifyResult)
        return true;
    SnackBarHost::Message message;
    message.text = m_prompt.message;
    message.durationMs = m_prompt.durationMs;
    AppScope::current()->get<SnackBarHost>()->show(message);
    if (m_prompt.openLogin)
        AppScope::current()->get<AppNavigator>()->push(AuthPages::login());
    return false;
}

void VerseSelectionActions::writeNote(const VerseSelection &selection)
{
    if (selection.verses.isEmpty() || !signedInOrPrompt())
        return;
    runNote(selection);
}

QCoro::Task<> VerseSelectionActions::runNote(VerseSelection selection)
{
    QPointer<VerseSelectionActions> self(this);
    const QVariantMap properties {
        { QStringLiteral("bookId"), selection.bookId },
        { QStringLiteral("chapter"), selection.chapter },
        { QStringLiteral("verses"), selection.verses },
        { QStringLiteral("reference"), selection.reference },
        { QStringLiteral("quoteText"), selection.quoteText },
        { QStringLiteral("note"), QVariant::fromValue(nullptr) },
        { QStringLiteral("embedded"), false },
    };
    const QUrl editor
            = AppNavigator::pageUrl(QStringLiteral("features/alkitab/presentation/screens/NoteEditorScreen.qml"));
    auto shown = AppScope::current()->get<AppNavigator>()->pushForResult(editor, properties);
    co_await std::move(shown);
    // The editor may stay open for long, and this object may be gone when it closes.
    if (!self)
        co_return;
    Q_EMIT done();
    // A slot connected to `done` may delete this object, so it is tested again before the archive
    // is reached.
    if (self && m_archive)
        m_archive->fetchArchives();
}

void VerseSelectionActions::highlight(const VerseSelection &selection, int paletteIndex)
{
    const QList<QRgb> &colors = ReaderText::highlightPalette();
    // An index outside the palette is ignored before the sign-in is asked for, so it never brings
    // up the prompt.
    if (selection.verses.isEmpty() || paletteIndex < 0 || paletteIndex >= colors.size() || !signedInOrPrompt())
        return;
    runHighlight(selection, ReaderText::storedColor(colors[paletteIndex]));
}

QCoro::Task<> VerseSelectionActions::runHighlight(VerseSelection selection, QString color)
{
    QPointer<VerseSelectionActions> self(this);
    if (!m_archive)
        co_return;
    auto saving = m_archive->saveHighlight(selection.bookId, selection.chapter, color, selection.reference,
                                           selection.verses);
    const bool saved = co_await std::move(saving);
    // After a failed save `done` stays out, so the selection is not reported as used up.
    if (!self || !saved)
        co_return;
    Q_EMIT done();
}

void VerseSelectionActions::eraseHighlight(const VerseSelection &selection)
{
    if (selection.verses.isEmpty() || !signedInOrPrompt())
        return;
    runErase(selection);
}

// Works like `runHighlight`, but needs no colour: book, chapter and verses name what is removed.
QCoro::Task<> VerseSelectionActions::runErase(VerseSelection selection)
{
    QPointer<VerseSelectionActions> self(this);
    if (!m_archive)
        co_return;
    auto erasing = m_archive->deleteHighlight(selection.bookId, selection.chapter, selection.verses);
    const bool erased = co_await std::move(erasing);
    if (!self || !erased)
        co_return;
    Q_EMIT done();
}
