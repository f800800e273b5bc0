/*
 * Builds the search page's rows and body from two shared notifiers: one holds the query and
 * results, the other the reader's state, whose books name the rows. Edits and the search command
 * go to the search notifier, and its state changes come back through the connection made in the
 * constructor, which rebuilds the rows before announcing the change. Opening a row uses its index
 * in the current results, since rows are built one per verse in the same order.
 */
#include "SearchScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"
#include "features/alkitab/presentation/providers/ReaderJump.h"
#include "features/alkitab/presentation/providers/SearchNotifier.h"

SearchScreenState::SearchScreenState(QObject *parent)
    : ScreenState(parent)
    , m_search(AppScope::current()->get<SearchNotifier>())
    , m_reader(AppScope::current()->get<AlkitabNotifier>())
{
    connect(m_search, &SearchNotifier::stateChanged, this, [this] {
        rebuildRows();
        Q_EMIT changed();
    });
    // Names follow the reader's books when they arrive after the results.
    connect(m_reader, &AlkitabNotifier::stateChanged, this, [this] {
        // A reader change that leaves the rows as they were sends no signal.
        if (rebuildRows())
            Q_EMIT changed();
    });
    // The search may already hold results when the page is created, and no signal would announce
    // those.
    rebuildRows();
}

SearchScreenState::Body SearchScreenState::body() const
{
    if (!m_search)
        return Body::Empty;
    const SearchState &state = m_search->state();
    // Loading is tested first, so a running search hides an error or results still held from
    // before.
    if (state.isLoading)
        return Body::Loading;
    if (state.error)
        return Body::Error;
    if (state.results.isEmpty())
        return Body::Empty;
    return Body::Results;
}

QString SearchScreenState::errorText() const
{
    return m_search ? m_search->state().error.value_or(QString()) : QString();
}

QString SearchScreenState::emptyText() const
{
    return m_fieldText.trimmed().isEmpty() ? QStringLiteral("Mulai ketik untuk mencari ayat...")
                                           : QStringLiteral("Ayat tidak ditemukan.");
}

bool SearchScreenState::rebuildRows()
{
    QVariantList rows;
    if (m_search) {
        const AlkitabState readerState = m_reader ? m_reader->state() : AlkitabState();
        for (const ScriptureVerse &verse : m_search->state().results) {
            const std::optional<ScriptureBook> book = ReaderJump::bookFor(readerState, verse.scriptureBookId);
            // Without any loaded book the verse's own abbreviation names it.
            const QString bookName = book ? book->name
                                          : (verse.abbr.isEmpty() ? QStringLiteral("Kitab") : verse.abbr);
            // With book Lukas, chapter 2 and verse 7 the title is Lukas 2:7.
            rows.append(QVariantMap { { QStringLiteral("title"),
                                        QStringLiteral("%1 %2:%3").arg(bookName, verse.chapter, verse.verse) },
                                      { QStringLiteral("text"), verse.text.trimmed() } });
        }
    }
    if (rows == m_rows)
        return false;
    m_rows = rows;
    return true;
}

void SearchScreenState::edit(const QString &text)
{
    // Only a switch between blank and non-blank changes the empty text: from nothing to k it does,
    // from k to ka it does not.
    const bool emptyTextChanged = m_fieldText.trimmed().isEmpty() != text.trimmed().isEmpty();
    m_fieldText = text;
    if (m_search)
        m_search->updateQuery(text);
    if (emptyTextChanged)
        Q_EMIT changed();
}

void SearchScreenState::search()
{
    if (m_search)
        m_search->executeSearch();
}

void SearchScreenState::open(int index)
{
    openResult(index);
}

QCoro::Task<> SearchScreenState::openResult(int index)
{
    if (!m_search || !m_reader || index < 0 || index >= m_search->state().results.size())
        co_return;
    // Copied because the results may be replaced while the reader moves.
    const ScriptureVerse verse = m_search->state().results.at(index);
    QPointer<SearchScreenState> self(this);
    QCoro::Task<bool> moving = ReaderJump::open(m_reader, verse.scriptureBookId, verse.chapter);
    const bool moved = co_await moving;
    if (!self)
        co_return;
    if (moved)
        AppScope::current()->get<AppNavigator>()->pop();
    else
        ScreenMessages::plain(QString::fromUtf8(ReaderJump::noBooksText));
}
