/*
 * Carries out the archive page's actions on highlights and history. A row index is turned into a
 * copy of its record, which is then either opened in the reader, closing this page on success, or
 * put up for deletion. Deleting takes two steps: the asking methods park the record and request a
 * confirmation, and answerDeletion either deletes it or drops it. The coroutines check after their
 * waits that the page still exists.
 */
#include "ArchiveScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/alkitab/presentation/providers/ReaderJump.h"

#include <utility>

ArchiveScreenState::ArchiveScreenState(QObject *parent)
    : ScreenState(parent)
    , m_archive(AppScope::current()->get<ArchiveNotifier>())
    , m_reader(AppScope::current()->get<AlkitabNotifier>())
{
}

QCoro::Task<> ArchiveScreenState::load()
{
    // After the page has been built, so the first frame already shows the
    // lists held from an earlier opening.
    QMetaObject::invokeMethod(
            this,
            [this] {
                // The call runs from the event loop, after load has returned, so the notifier is
                // checked at that time. With the page as context object, Qt drops the call if the
                // page is destroyed first.
                if (m_archive)
                    m_archive->fetchArchives();
            },
            Qt::QueuedConnection);
    co_return;
}

void ArchiveScreenState::chooseHighlight(int index)
{
    // A bad index clears the choice instead of keeping the old one, so a following open or delete
    // does nothing. A valid one copies the record, so a reload that reorders the list cannot
    // change what was chosen.
    if (!m_archive || index < 0 || index >= m_archive->state().highlights.size())
        m_chosenHighlight.reset();
    else
        m_chosenHighlight = m_archive->state().highlights.at(index);
    Q_EMIT chosenHighlightChanged();
}

QString ArchiveScreenState::chosenHighlightReference() const
{
    return m_chosenHighlight ? m_chosenHighlight->reference : QString();
}

void ArchiveScreenState::openChosenHighlight()
{
    if (m_chosenHighlight)
        openHighlightRecord(*m_chosenHighlight);
}

void ArchiveScreenState::askToDeleteChosenHighlight()
{
    if (!m_chosenHighlight)
        return;
    // The pending record is separate from the choice: choosing another row while the question is
    // open does not change what gets deleted.
    m_pendingDeletion = m_chosenHighlight;
    Q_EMIT deletionConfirmationRequested();
}

void ArchiveScreenState::openHighlight(int index)
{
    chooseHighlight(index);
    openChosenHighlight();
}

void ArchiveScreenState::openHistory(int index)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    openHistoryAt(index);
}

void ArchiveScreenState::askToDeleteHighlight(int index)
{
    chooseHighlight(index);
    askToDeleteChosenHighlight();
}

void ArchiveScreenState::answerDeletion(bool confirmed)
{
    if (confirmed)
        deleteConfirmed();
    else
        m_pendingDeletion.reset();
}

void ArchiveScreenState::noteEditorClosed(const QVariant &result)
{
    // The type is checked first because toBool would also accept a non-empty string or a non-zero
    // number.
    if (result.typeId() == QMetaType::Bool && result.toBool() && m_archive)
        m_archive->fetchArchives();
}

QCoro::Task<> ArchiveScreenState::openHighlightAt(int index)
{
    if (!m_archive || index < 0 || index >= m_archive->state().highlights.size())
        co_return;
    QCoro::Task<> opening = openHighlightRecord(m_archive->state().highlights.at(index));
    co_await opening;
}

// The record is taken by value so that the coroutine frame owns it, whatever happens to the list
// meanwhile.
QCoro::Task<> ArchiveScreenState::openHighlightRecord(UserHighlight highlight)
{
    std::optional<QString> target;
    // A highlight over verses 16 and 17 opens at 16; one without verses opens the chapter with no
    // target.
    if (!highlight.verses.isEmpty())
        target = highlight.verses.first();
    QCoro::Task<> opening = openInReader(highlight.bookId, highlight.chapter, target);
    co_await opening;
}

QCoro::Task<> ArchiveScreenState::openHistoryAt(int index)
{
    if (!m_archive || index < 0 || index >= m_archive->state().history.size())
        co_return;
    const UserReadingHistory entry = m_archive->state().history.at(index);
    QCoro::Task<> opening = openInReader(entry.bookId, entry.chapter, std::nullopt);
    co_await opening;
}

QCoro::Task<> ArchiveScreenState::openInReader(int bookId, QString chapter, std::optional<QString> targetVerse)
{
    if (!m_reader)
        co_return;
    // The page may be destroyed during the wait, and the guard must be made before it.
    QPointer<ArchiveScreenState> self(this);
    QCoro::Task<bool> moving = ReaderJump::open(m_reader, bookId, chapter, targetVerse);
    const bool moved = co_await moving;
    if (!self)
        co_return;
    if (moved)
        AppScope::current()->get<AppNavigator>()->pop();
    else
        ScreenMessages::plain(QString::fromUtf8(ReaderJump::noBooksText));
}

QCoro::Task<> ArchiveScreenState::deleteConfirmed()
{
    // Emptying the pending record before the wait means a second confirmation finds nothing to
    // delete.
    const std::optional<UserHighlight> highlight = std::exchange(m_pendingDeletion, std::nullopt);
    if (!highlight || !m_archive)
        co_return;
    QPointer<ArchiveScreenState> self(this);
    QCoro::Task<bool> deleting = m_archive->deleteHighlight(highlight->bookId, highlight->chapter, highlight->verses);
    const bool deleted = co_await deleting;
    if (!self)
        co_return;
    if (deleted) {
        const ColorScheme colors = AppScope::current()->get<AppTheme>()->colors();
        ScreenMessages::colored(QStringLiteral("Stabilo berhasil dihapus."), colors.error, colors.onError);
        // The notifier is checked again, since it may have gone during the wait. A failed deletion
        // skips the reload.
        if (m_archive)
            m_archive->fetchArchives();
    } else {
        ScreenMessages::plain(QStringLiteral("Gagal menghapus stabilo."));
    }
}
