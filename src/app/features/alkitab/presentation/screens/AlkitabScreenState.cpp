/*
 * Keeps a chapter page in step with the shared reader, archive, settings and theme: their signals
 * lead to rebuildDocument, which renders the verses into the page's text document and records
 * where its items start. Taps, sizes and scroll moves come back from the page as calls. An item is
 * a paragraph or a single verse, depending on the reading mode, and the anchor is the index of the
 * item at the top of the view. A new layout must not shift that anchor by itself, so m_restoring
 * freezes it until deferred jumps have put the item back.
 */
#include "AlkitabScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/services/ShareService.h"
#include "core/theme/AppFonts.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"
#include "features/alkitab/presentation/ReaderFoldGeometry.h"
#include "features/alkitab/presentation/ReaderText.h"
#include "features/alkitab/presentation/VerseDocument.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/alkitab/presentation/providers/ReaderSettingsNotifier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTimer>
#include <QAbstractTextDocumentLayout>

#include <algorithm>
#include <cmath>

namespace {

// One source shared by all instances, created on first use. The reference lets
// setFoldSourceForTesting replace it; while it is empty, the constructor and refreshFold fall back
// to FoldState::of(nullptr).
std::function<FoldState()> &foldSource()
{
    static std::function<FoldState()> source;
    return source;
}

QUrl page(const QString &file)
{
    return AppNavigator::pageUrl(QStringLiteral("features/alkitab/presentation/screens/") + file);
}

} // namespace

AlkitabScreenState::AlkitabScreenState(QObject *parent)
    : ScreenState(parent)
{
    AppScope *scope = AppScope::current();
    m_reader = scope->get<AlkitabNotifier>();
    m_archive = scope->get<ArchiveNotifier>();
    m_settings = scope->get<ReaderSettingsNotifier>();
    m_theme = scope->get<AppTheme>();
    m_fold = foldSource() ? foldSource()() : FoldState::of(nullptr);
    VerseSelectionActions::SignInPrompt prompt;
    prompt.message = QStringLiteral("Silakan login terlebih dahulu untuk menyimpan catatan dan stabilo.");
    prompt.openLogin = true;
    m_selectionActions = new VerseSelectionActions(prompt, this);
    connect(m_selectionActions, &VerseSelectionActions::done, this, &AlkitabScreenState::clearSelection);

    connect(m_reader, &AlkitabNotifier::stateChanged, this, &AlkitabScreenState::onReaderChanged);
    // Of the archive only the highlights are drawn: a reading history saved
    // after a chapter has come leaves the text as it is.
    connect(m_archive, &ArchiveNotifier::stateChanged, this, [this] {
        if (m_archive->state().highlights != m_drawnHighlights)
            rebuildDocument();
    });
    connect(m_settings, &ReaderSettingsNotifier::settingsChanged, this, &AlkitabScreenState::onSettingsChanged);
    // The text takes the colours of the theme being changed to at once: it is
    // laid out again once per change of theme, not on every frame of the
    // change's animation.
    connect(m_theme, &AppTheme::isDarkChanged, this, &AlkitabScreenState::rebuildDocument);
    // Starting values from which onSettingsChanged tells a changed mode or font. The family comes
    // from the record itself, not from fontFamily(), which passes it through AppFonts::use.
    m_lastReadingMode = m_settings->readingMode();
    m_lastFont = std::make_pair(m_settings->settings().fontFamily, m_settings->fontSize());
    // The reader may already hold a chapter, for which no signal would come. This runs last
    // because rebuildDocument reads the pointers set above.
    onReaderChanged();
}

AlkitabScreenState::~AlkitabScreenState() = default;

void AlkitabScreenState::setFoldSourceForTesting(std::function<FoldState()> source)
{
    foldSource() = std::move(source);
}

QCoro::Task<> AlkitabScreenState::load()
{
    // The archive (with its highlights) is read again each time the page opens.
    if (m_archive)
        m_archive->fetchArchives();
    // Completes without waiting for the archive, whose stateChanged signal redraws the text later
    // if the highlights differ from the drawn ones.
    co_return;
}

// ---- reader state -----------------------------------------------------------

QStringList AlkitabScreenState::typeNames() const
{
    QStringList names;
    for (const ScriptureType &type : m_reader->state().types)
        names.append(type.name);
    return names;
}

QStringList AlkitabScreenState::bookNames() const
{
    QStringList names;
    for (const ScriptureBook &book : m_reader->state().books)
        names.append(book.name);
    return names;
}

QStringList AlkitabScreenState::chapterLabels() const
{
    QStringList labels;
    for (const QString &chapter : m_reader->state().chapters)
        labels.append(QStringLiteral("Pasal ") + chapter);
    return labels;
}

QStringList AlkitabScreenState::chapters() const
{
    return m_reader->state().chapters;
}

int AlkitabScreenState::typeIndex() const
{
    const AlkitabState &state = m_reader->state();
    if (!state.selectedType)
        return -1;
    // Compared by id, so the selected version is found even if its other fields differ from the
    // listed record. A selection the list does not hold gives -1 as well.
    for (qsizetype i = 0; i < state.types.size(); ++i) {
        if (state.types[i].id == state.selectedType->id)
            return int(i);
    }
    return -1;
}

int AlkitabScreenState::bookIndex() const
{
    const AlkitabState &state = m_reader->state();
    if (!state.selectedBook)
        return -1;
    for (qsizetype i = 0; i < state.books.size(); ++i) {
        if (state.books[i].id == state.selectedBook->id)
            return int(i);
    }
    return -1;
}

int AlkitabScreenState::chapterIndex() const
{
    const AlkitabState &state = m_reader->state();
    return state.selectedChapter ? int(state.chapters.indexOf(*state.selectedChapter)) : -1;
}

bool AlkitabScreenState::hasNext() const
{
    const AlkitabState &state = m_reader->state();
    if (state.books.isEmpty() || state.chapters.isEmpty() || !state.selectedBook || !state.selectedChapter)
        return false;
    // With 3 books and 5 chapters, only book index 2 with chapter index 4 is the end. Book index 1
    // with chapter index 4 still gives true, since another book follows.
    return !(bookIndex() == state.books.size() - 1 && chapterIndex() == state.chapters.size() - 1);
}

bool AlkitabScreenState::hasPrevious() const
{
    const AlkitabState &state = m_reader->state();
    if (state.books.isEmpty() || state.chapters.isEmpty() || !state.selectedBook || !state.selectedChapter)
        return false;
    return !(bookIndex() == 0 && chapterIndex() == 0);
}

QString AlkitabScreenState::title() const
{
    const AlkitabState &state = m_reader->state();
    if (!cover())
        return QStringLiteral("Alkitab");
    if (!state.selectedBook || !state.selectedChapter)
        return QStringLiteral("Alkitab");
    return state.selectedBook->name + QLatin1Char(' ') + *state.selectedChapter;
}

QString AlkitabScreenState::contentState() const
{
    // The first match wins, so the order is a ranking: a list still loading hides an error or
    // verses left from before. Only "text" lets verses be drawn, the keyboard move among them and
    // the anchor jumps run.
    const AlkitabState &state = m_reader->state();
    if (state.isLoadingTypes || state.isLoadingBooks || state.isLoadingChapters)
        return QStringLiteral("lists");
    if (state.isLoadingVerses)
        return QStringLiteral("verses");
    if (state.error)
        return QStringLiteral("error");
    if (state.verses.isEmpty())
        return QStringLiteral("empty");
    return QStringLiteral("text");
}

QString AlkitabScreenState::errorText() const
{
    return m_reader->state().error.value_or(QString());
}

bool AlkitabScreenState::listMode() const
{
    return ReaderText::isListMode(m_settings->readingMode());
}

void AlkitabScreenState::chooseType(int index)
{
    const AlkitabState &state = m_reader->state();
    if (index >= 0 && index < state.types.size())
        m_reader->selectType(state.types[index]);
}

void AlkitabScreenState::chooseBook(int index)
{
    const AlkitabState &state = m_reader->state();
    if (index >= 0 && index < state.books.size())
        m_reader->selectBook(state.books[index]);
}

void AlkitabScreenState::chooseChapter(int index)
{
    const AlkitabState &state = m_reader->state();
    if (index >= 0 && index < state.chapters.size())
        m_reader->selectChapter(state.chapters[index]);
}

void AlkitabScreenState::showVerses()
{
    m_reader->fetchVerses();
}

void AlkitabScreenState::nextChapter()
{
    m_reader->nextChapter();
}

void AlkitabScreenState::previousChapter()
{
    m_reader->previousChapter();
}

void AlkitabScreenState::onReaderChanged()
{
    const AlkitabState &state = m_reader->state();
    // Only another book or chapter drops the selection and returns the anchor to the top; other
    // reader changes keep both. This comes before rebuildDocument, or verse 3 selected in the old
    // chapter would be drawn as selected in the new one.
    const std::optional<int> bookId
            = state.selectedBook ? std::optional<int>(state.selectedBook->id) : std::nullopt;
    if (bookId != m_lastBookId || state.selectedChapter != m_lastChapter) {
        m_lastBookId = bookId;
        m_lastChapter = state.selectedChapter;
        if (!m_selected.isEmpty()) {
            m_selected.clear();
            Q_EMIT selectionChanged();
        }
        setAnchorIndex(0);
    }
    rebuildDocument();
    Q_EMIT readerChanged();
    Q_EMIT layoutChanged();
    scrollToTarget();
}

void AlkitabScreenState::onSettingsChanged()
{
    const QString mode = m_settings->readingMode();
    const bool modeChanged = m_lastReadingMode && *m_lastReadingMode != mode;
    // Paragraphs and single verses are counted differently, so the old index is converted against
    // the same verses before the text is laid out in the new mode.
    if (modeChanged) {
        setAnchorIndex(ReaderText::convertAnchor(m_reader->state().verses, m_anchorIndex, *m_lastReadingMode, mode));
        // The new layout must not move the anchor before the view is brought to it.
        m_restoring = true;
    }
    m_lastReadingMode = mode;
    // Another size or family moves every item: the one on top is brought back.
    const std::pair<QString, double> font(m_settings->settings().fontFamily, m_settings->fontSize());
    const bool fontChangedNow = m_lastFont && *m_lastFont != font;
    m_lastFont = font;
    // Asked for before the new layout, which must not move the anchor first.
    if (fontChangedNow && !modeChanged)
        restoreAnchor();
    rebuildDocument();
    Q_EMIT fontChanged();
    if (modeChanged) {
        // The converted index is held for the first jump. restoreAnchor would not do here: it
        // returns at once when m_restoring is already set.
        const int index = m_anchorIndex;
        afterFrame([this, index] { jumpToAnchor(index, true); });
    }
}

// ---- the text ---------------------------------------------------------------

void AlkitabScreenState::attachDocument(QQuickTextDocument *document)
{
    // Without an element, rebuildDocument keeps only the item count. The target verse is tried
    // again here because verses that arrived before the text element existed could not be scrolled
    // to.
    m_document = document ? document->textDocument() : nullptr;
    rebuildDocument();
    scrollToTarget();
}

QColor AlkitabScreenState::fontColor() const
{
    return m_settings->settings().effectiveFontColor(m_theme->target().colorScheme);
}

void AlkitabScreenState::rebuildDocument()
{
    const AlkitabState &state = m_reader->state();
    // Outside the "text" state an empty list is drawn, so the previous chapter does not stay in
    // the document while another loads.
    const QList<ScriptureVerse> verses = contentState() == QLatin1String("text") ? state.verses
                                                                                : QList<ScriptureVerse>();
    VerseDocument::Input input;
    input.verses = verses;
    input.listMode = listMode();
    input.selected = QSet<QString>(m_selected.cbegin(), m_selected.cend());
    const int bookId = state.selectedBook ? state.selectedBook->id : -1;
    const QString chapter = state.selectedChapter.value_or(QString());
    const QList<UserHighlight> highlights = m_archive->state().highlights;
    // Lets the archive's signal tell whether the highlights have changed since this drawing. The
    // look-up below captures copies, so it does not depend on what the reader or archive hold
    // later.
    m_drawnHighlights = highlights;
    input.highlight = [highlights, bookId, chapter](const QString &verse) {
        return ReaderText::highlightColor(highlights, bookId, chapter, verse);
    };
    const ReaderSettings &settings = m_settings->settings();
    input.style.fontFamily = m_settings->fontFamily();
    input.style.fontSize = settings.fontSize;
    input.style.fontColor = fontColor();
    input.style.numberFamily = m_theme->bodyFontFamily();
    input.style.iconFamily = m_theme->outlinedIconFontFamily();
    input.style.markerColor = m_theme->goldOnSurface();
    QColor fill = m_theme->target().brand.gold;
    fill.setAlphaF(0.12f);
    input.style.markerFill = fill;

    // A chapter shown afresh is laid out in parts, what is in view first,
    // so a long one does not hold the window; any other change keeps the
    // scroll position and so lays out the whole text at once.
    m_partBuild.reset();
    // Makes callbacks already scheduled for an earlier build stale. One queued in round 4 finds 5
    // here and returns, instead of advancing a build that was started after it.
    ++m_buildRound;
    std::optional<std::pair<int, QString>> shown;
    // Without verses `shown` stays empty, and m_shownChapter becomes empty too. A chapter loaded
    // again thus goes from (1, "3") to empty to (1, "3") and counts as fresh.
    if (!verses.isEmpty())
        shown = std::make_pair(bookId, chapter);
    // A waiting target verse rules out building in parts: scrolling to it needs its item's
    // position, and the item may lie beyond the first part.
    const bool freshChapter = shown && shown != m_shownChapter && !state.targetVerse;
    m_shownChapter = shown;
    if (m_document && freshChapter) {
        m_partBuild = std::make_unique<VerseDocument::PartBuild>(m_document, input);
        m_partBuild->next(charactersInView());
        m_itemBlocks = m_partBuild->firstBlocks();
        if (m_partBuild->finished())
            m_partBuild.reset();
        else
            buildNextPart(m_buildRound);
    } else if (m_document) {
        m_itemBlocks = VerseDocument::build(m_document, input);
    } else {
        // There are no block numbers to record without a document, but the list still gets its
        // length: one entry per verse in list mode, one per paragraph otherwise.
        m_itemBlocks.clear();
        if (!verses.isEmpty()) {
            m_itemBlocks.resize(input.listMode ? verses.size() : groupParagraphs(verses).size());
        }
    }
    // A focused verse that is not in the text is dropped. any_of is false for an empty list, so
    // the focus is also lost while a chapter loads.
    const bool focusShown = std::any_of(verses.cbegin(), verses.cend(),
                                        [this](const ScriptureVerse &v) { return v.verse == m_focusVerse; });
    if (!focusShown)
        setFocusVerse(QString());
    Q_EMIT documentChanged();
    // The selection mark is part of what is said of the keyboard's verse.
    Q_EMIT focusVerseChanged();
}

qsizetype AlkitabScreenState::charactersInView() const
{
    // Lines of 1.6 times the font size, characters of about half of it,
    // in the reading column; twice that, so the view is filled whatever the
    // header and the font take.
    const double size = std::max(1.0, m_settings->fontSize());
    const double width = m_windowWidth > 0 ? m_windowWidth : 1000;
    const double height = m_windowHeight > 0 ? m_windowHeight : 1000;
    const double column = std::max(size, width - 2 * ReaderText::textSideSpace(width, size));
    const double lines = height / (1.6 * size);
    // With font size 16, height 800 and a column of 640, 800 / 25.6 is 31.25 lines and 2 * 31.25 *
    // 640 / 8 is 5000 characters. The floor of 500 keeps parts from becoming tiny in a very small
    // window.
    return std::max<qsizetype>(500, qsizetype(2 * lines * column / (0.5 * size)));
}

void AlkitabScreenState::buildNextPart(quint64 round)
{
    // One part per frame: each frame is drawn with the part before it.
    const auto part = [this, round] {
        if (round != m_buildRound || !m_partBuild)
            return;
        if (!m_document) {
            // The text element is gone, and its document with it.
            m_partBuild.reset();
            return;
        }
        m_partBuild->next(charactersInView());
        m_itemBlocks = m_partBuild->firstBlocks();
        const bool finished = m_partBuild->finished();
        if (finished)
            m_partBuild.reset();
        Q_EMIT documentChanged();
        if (!finished)
            buildNextPart(round);
    };
    auto *item = qobject_cast<QQuickItem *>(parent());
    QQuickWindow *window = item ? item->window() : nullptr;
    // A window that is not exposed may swap no frames, and waiting for one would leave the text
    // half built. The event loop carries the build on instead.
    if (!window || !window->isExposed()) {
        QTimer::singleShot(0, this, part);
        return;
    }
    // Queued because frameSwapped can be emitted on the render thread, while the document belongs
    // to this object's thread. Single-shot so that one frame advances the build by one part.
    connect(window, &QQuickWindow::frameSwapped, this, part,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // An idle window draws nothing by itself, so the awaited frame has to be requested.
    window->update();
}

bool AlkitabScreenState::textComplete() const
{
    return !m_partBuild;
}

// ---- the keyboard's verse ----------------------------------------------------

void AlkitabScreenState::setFocusVerse(const QString &verse)
{
    if (m_focusVerse == verse)
        return;
    m_focusVerse = verse;
    Q_EMIT focusVerseChanged();
}

void AlkitabScreenState::moveFocusVerse(int step)
{
    if (contentState() != QLatin1String("text"))
        return;
    const QList<ScriptureVerse> &verses = m_reader->state().verses;
    if (verses.isEmpty())
        return;
    // Stays -1 when no verse has the focus; the first move then enters the text near the anchor
    // and ignores `step`.
    qsizetype current = -1;
    for (qsizetype i = 0; i < verses.size(); ++i) {
        if (verses[i].verse == m_focusVerse) {
            current = i;
            break;
        }
    }
    qsizetype next = 0;
    if (current < 0) {
        // The first verse in the item at the top of the text.
        for (qsizetype i = 0; i < verses.size(); ++i) {
            // A block's user state is its item's index. With the anchor at 4, verses starting in
            // items 0 to 3 are passed over and the first one in item 4 or later is taken. If none
            // qualifies, the chapter's first verse is.
            const std::optional<std::pair<int, int>> range = verseRange(verses[i].verse);
            if (range && m_document && m_document->findBlock(range->first).userState() >= m_anchorIndex) {
                next = i;
                break;
            }
        }
    } else {
        // Stops at the ends instead of wrapping: with 10 verses, index 9 and step 1 stay at 9.
        next = std::clamp<qsizetype>(current + step, 0, verses.size() - 1);
    }
    setFocusVerse(verses[next].verse);
}

void AlkitabScreenState::toggleFocusVerse()
{
    if (!m_focusVerse.isEmpty())
        toggleSelection(m_focusVerse);
}

QString AlkitabScreenState::focusVerseLabel() const
{
    if (m_focusVerse.isEmpty())
        return QString();
    for (const ScriptureVerse &v : m_reader->state().verses) {
        if (v.verse != m_focusVerse)
            continue;
        QString label = QStringLiteral("Ayat ") + v.verse;
        if (m_selected.contains(v.verse))
            label += QStringLiteral(", dipilih");
        return label + QStringLiteral(": ") + v.text.trimmed();
    }
    return QString();
}

std::optional<std::pair<int, int>> AlkitabScreenState::verseRange(const QString &verse) const
{
    if (!m_document || verse.isEmpty())
        return std::nullopt;
    // A verse is found by the link its characters carry, not by its wording. Positions count from
    // the start of the document and the end is exclusive: fragments at 120 to 125 and 125 to 160
    // give 120 to 160.
    const QString link = VerseDocument::verseLink(verse);
    std::optional<std::pair<int, int>> range;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().anchorHref() != link)
                continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            if (!range)
                range = std::make_pair(start, end);
            else
                range->second = end;
        }
        // A verse's text runs in one place; once it has ended, it is whole.
        if (range && block.position() + block.length() > range->second)
            break;
    }
    return range;
}

QRectF AlkitabScreenState::verseBounds(const QString &verse) const
{
    const std::optional<std::pair<int, int>> range = verseRange(verse);
    if (!range)
        return QRectF();
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    const auto lineEdge = [&](int position, bool bottom) -> std::optional<double> {
        // A text layout counts positions and line heights from its own block, so the block's
        // position is subtracted and its top added back.
        const QTextBlock block = m_document->findBlock(position);
        const QTextLayout *text = block.layout();
        if (!text)
            return std::nullopt;
        const QTextLine line = text->lineForTextPosition(position - block.position());
        if (!line.isValid())
            return std::nullopt;
        const double top = layout->blockBoundingRect(block).top() + line.y();
        return bottom ? top + line.height() : top;
    };
    const std::optional<double> top = lineEdge(range->first, false);
    // The range ends one past the verse, so its last character is at end - 1. Measuring the end
    // itself could pick the line where the next verse begins.
    const std::optional<double> bottom = lineEdge(std::max(range->first, range->second - 1), true);
    if (!top || !bottom)
        return QRectF();
    // For a block at 100, a verse from the line at 24 to the line at 48, both 24 high, gives top
    // 124 and height 48. The width is the whole text's.
    return QRectF(0, *top, m_document->textWidth(), *bottom - *top);
}

QVariantList AlkitabScreenState::selectionUnderlines() const
{
    return VerseDocument::selectionUnderlineMaps(m_document);
}

QString AlkitabScreenState::linkAt(double x, double y) const
{
    if (!m_document)
        return QString();
    return m_document->documentLayout()->anchorAt(QPointF(x, y));
}

void AlkitabScreenState::tapAt(double x, double y)
{
    const QString link = linkAt(x, y);
    // A fuzzy hit gives the nearest position even beside the letters, which lets the list take a
    // tap anywhere in an item. Paragraphs rely on the exact link instead.
    const int position = m_document ? m_document->documentLayout()->hitTest(QPointF(x, y), Qt::FuzzyHit) : -1;
    // References are tested first in both modes, or a tap on one in the list would select its
    // verse. The 5 and 6 passed to mid cut off "xref:" and "verse:".
    if (link.startsWith(QLatin1String("xref:"))) {
        Q_EMIT referenceRequested(link.mid(5));
        return;
    }
    if (!listMode()) {
        if (link.startsWith(QLatin1String("verse:")))
            toggleSelection(link.mid(6));
        return;
    }
    // In the list every part of an item is its verse's tap target; below
    // the last item (or above the first) there is none.
    if (!m_document || position < 0 || y < 0 || y >= m_document->documentLayout()->documentSize().height())
        return;
    // In list mode the item index is also the verse index. A paragraph can hold several verses, so
    // this must stay behind the listMode test.
    const int item = m_document->findBlock(position).userState();
    const QList<ScriptureVerse> &verses = m_reader->state().verses;
    if (item >= 0 && item < verses.size())
        toggleSelection(verses[item].verse);
}

QString AlkitabScreenState::referencePlace(const QString &verse) const
{
    for (const ScriptureVerse &v : m_reader->state().verses) {
        if (v.verse == verse)
            return v.abbr + QLatin1Char(' ') + v.chapter + QLatin1Char(':') + v.verse;
    }
    return QString();
}

QString AlkitabScreenState::referenceFontFamily()
{
    return AppFonts::use(QStringLiteral("Merriweather"));
}

QString AlkitabScreenState::referenceText(const QString &verse) const
{
    for (const ScriptureVerse &v : m_reader->state().verses) {
        if (v.verse == verse)
            return v.reference.value_or(QString());
    }
    return QString();
}

// ---- selection and its actions ----------------------------------------------

void AlkitabScreenState::toggleSelection(const QString &verse)
{
    // Verses are kept in the order they were tapped; selection() sorts them for the actions. The
    // text is redrawn before the signals, so listeners that ask for the underlines get the new
    // ones.
    if (m_selected.contains(verse))
        m_selected.removeAll(verse);
    else
        m_selected.append(verse);
    rebuildDocument();
    Q_EMIT selectionChanged();
    // The floating buttons show only while nothing is selected, so the selection affects the
    // layout too.
    Q_EMIT layoutChanged();
}

void AlkitabScreenState::clearSelection()
{
    m_selected.clear();
    rebuildDocument();
    Q_EMIT selectionChanged();
    Q_EMIT layoutChanged();
}

QString AlkitabScreenState::selectionReference() const
{
    return ReaderText::reference(m_reader->state(), m_selected);
}

QString AlkitabScreenState::shareText() const
{
    return ReaderText::shareText(m_reader->state(), m_selected);
}

QVariantList AlkitabScreenState::palette() const
{
    QVariantList colors;
    for (QRgb color : ReaderText::highlightPalette())
        colors.append(QColor::fromRgba(color));
    return colors;
}

void AlkitabScreenState::copySelection()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(shareText());
    SnackBarHost::Message message;
    message.text = QStringLiteral("Ayat berhasil disalin!");
    message.durationMs = copiedMessageMs;
    AppScope::current()->get<SnackBarHost>()->show(message);
}

void AlkitabScreenState::copyText(int start, int end) const
{
    const QString text = VerseDocument::copiedText(m_document, start, end);
    if (text.isEmpty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void AlkitabScreenState::shareSelection()
{
    AppScope::current()->get<ShareService>()->shareText(shareText());
}

VerseSelection AlkitabScreenState::selection() const
{
    const AlkitabState &state = m_reader->state();
    VerseSelection selection;
    selection.bookId = state.selectedBook ? state.selectedBook->id : 0;
    selection.chapter = state.selectedChapter.value_or(QString());
    selection.verses = ReaderText::sortedVerses(m_selected);
    selection.reference = ReaderText::reference(state, m_selected);
    selection.quoteText = ReaderText::quoteText(state, m_selected);
    return selection;
}

void AlkitabScreenState::writeNote()
{
    m_selectionActions->writeNote(selection());
}

void AlkitabScreenState::highlight(int paletteIndex)
{
    m_selectionActions->highlight(selection(), paletteIndex);
}

void AlkitabScreenState::eraseHighlight()
{
    m_selectionActions->eraseHighlight(selection());
}

void AlkitabScreenState::openArchive()
{
    runArchive();
}

QCoro::Task<> AlkitabScreenState::runArchive()
{
    QPointer<AlkitabScreenState> self(this);
    const QUrl archive = page(QStringLiteral("ArchiveScreen.qml"));
    auto shown = AppScope::current()->get<AppNavigator>()->pushForResult(archive);
    // This object may be destroyed while the archive page is open, so `self` is tested before any
    // member is used. The fetch on return lets highlights changed there reach the text through the
    // archive's signal.
    co_await std::move(shown);
    if (!self)
        co_return;
    if (m_archive)
        m_archive->fetchArchives();
}

void AlkitabScreenState::openSearch()
{
    AppScope::current()->get<AppNavigator>()->push(page(QStringLiteral("SearchScreen.qml")));
}

// ---- window situation ---------------------------------------------------------

bool AlkitabScreenState::floatingButtonsShown() const
{
    return !cover() && posture() != QLatin1String("tabletop") && m_selected.isEmpty()
            && contentState() == QLatin1String("text");
}

void AlkitabScreenState::setWindowWidth(double width)
{
    // qFuzzyCompare is relative and does not work against 0, which stands for a size not yet
    // known, so 1 is added to both sides.
    if (qFuzzyCompare(width + 1, m_windowWidth + 1))
        return;
    m_windowWidth = width;
    windowSituationChanged();
}

void AlkitabScreenState::setWindowHeight(double height)
{
    if (qFuzzyCompare(height + 1, m_windowHeight + 1))
        return;
    m_windowHeight = height;
    windowSituationChanged();
}

void AlkitabScreenState::refreshFold()
{
    const FoldState fold = foldSource() ? foldSource()() : FoldState::of(nullptr);
    if (fold == m_fold)
        return;
    m_fold = fold;
    windowSituationChanged();
}

bool AlkitabScreenState::cover() const
{
    // Width 0 means not known yet and does not count as narrow; 399 does, 400 does not.
    return m_windowWidth > 0 && m_windowWidth < 400;
}

QString AlkitabScreenState::posture() const
{
    // "tabletop" is possible at any width, while "book" is refused on a narrow window. A half-open
    // posture without a hinge counts as "flat".
    if (m_fold.posture == FoldState::Posture::HalfOpenHorizontalHinge && m_fold.hinge)
        return QStringLiteral("tabletop");
    if (!cover() && m_fold.posture == FoldState::Posture::HalfOpenVerticalHinge && m_fold.hinge)
        return QStringLiteral("book");
    return QStringLiteral("flat");
}

void AlkitabScreenState::windowSituationChanged()
{
    Q_EMIT windowChanged();
    Q_EMIT layoutChanged();
    const QSizeF size(m_windowWidth, m_windowHeight);
    // The window's first whole size is where the text starts, not a change of it.
    const bool hadSize = m_lastSize && !m_lastSize->isEmpty();
    // A first width of 800 and then height of 600 pass through 800 x 0, which is empty, and 800 x
    // 600, which has no whole size before it: neither is a change. A later 700 x 600 is.
    const bool changed = hadSize && (*m_lastSize != size || m_lastPosture != m_fold.posture);
    m_lastSize = size;
    m_lastPosture = m_fold.posture;
    if (changed)
        restoreAnchor();
}

void AlkitabScreenState::restoreAnchor()
{
    // Changes that follow quickly, as when a window edge is dragged, share the jump already
    // waiting.
    if (m_restoring)
        return;
    m_restoring = true;
    // The anchor of the moment of the jump: a scroll to a target verse asked
    // for meanwhile has made its verse the anchor and is not undone.
    afterFrame([this] { jumpToAnchor(m_anchorIndex, true); });
}

void AlkitabScreenState::setBodyOrigin(double x, double y)
{
    const QPointF origin(x, y);
    if (m_bodyOrigin == origin)
        return;
    m_bodyOrigin = origin;
    Q_EMIT layoutChanged();
}

QVariantMap AlkitabScreenState::bookSplit(double width) const
{
    // Until the body has reported its origin, it is taken to reach the window's right edge: a body
    // 920 wide in a window of 1000 starts at 80.
    const double left = m_bodyOrigin ? m_bodyOrigin->x() : m_windowWidth - width;
    const ReaderFoldGeometry::BookSplit split = ReaderFoldGeometry::bookSplit(width, hinge(), left);
    return { { QStringLiteral("panelWidth"), split.panelWidth },
             { QStringLiteral("gapWidth"), split.gapWidth },
             { QStringLiteral("divider"), split.divider },
             { QStringLiteral("readerX"), split.readerX } };
}

QVariantMap AlkitabScreenState::tabletopSplit(double height) const
{
    const double top = m_bodyOrigin ? m_bodyOrigin->y() : m_windowHeight - height;
    const ReaderFoldGeometry::TabletopSplit split = ReaderFoldGeometry::tabletopSplit(height, hinge(), top);
    return { { QStringLiteral("readerHeight"), split.readerHeight },
             { QStringLiteral("gapHeight"), split.gapHeight },
             { QStringLiteral("controlsY"), split.controlsY } };
}

// ---- scroll anchor and target verse ---------------------------------------------

void AlkitabScreenState::afterFrame(std::function<void()> work)
{
    // The page's window draws the new layout first; without one, the next turn of the loop.
    auto *item = qobject_cast<QQuickItem *>(parent());
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window) {
        QTimer::singleShot(0, this, std::move(work));
        return;
    }
    // With `this` as the context, the work is dropped if this object is destroyed first, so
    // callers may capture a bare `this`.
    connect(window, &QQuickWindow::frameSwapped, this, std::move(work),
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    window->update();
}

void AlkitabScreenState::setAnchorIndex(int index)
{
    if (index == m_anchorIndex)
        return;
    m_anchorIndex = index;
    Q_EMIT anchorChanged();
}

double AlkitabScreenState::textSideSpace(double width, double fontSize)
{
    return ReaderText::textSideSpace(width, fontSize);
}

double AlkitabScreenState::wheelScrolled(double contentY, double contentHeight, double viewHeight, double angleDelta,
                                         double pixelDelta) const
{
    // The verses' lines are 1.6 times the font size apart.
    return ReaderText::wheelScrolled(contentY, contentHeight, viewHeight, 1.6 * m_settings->fontSize(), angleDelta,
                                     pixelDelta);
}

double AlkitabScreenState::fontSize() const
{
    return m_settings->fontSize();
}

double AlkitabScreenState::itemTop(int index) const
{
    if (!m_document || index < 0 || index >= m_itemBlocks.size())
        return -1;
    const QTextBlock block = m_document->findBlockByNumber(m_itemBlocks[index]);
    if (!block.isValid())
        return -1;
    return m_document->documentLayout()->blockBoundingRect(block).top();
}

void AlkitabScreenState::viewportMoved(double top, double height)
{
    if (!m_document || m_itemBlocks.isEmpty())
        return;
    // A new text width moved the items, not the reader: bring the kept item back.
    const double width = m_document->textWidth();
    // Going from 600 to 480 brings the anchor back instead of reading a new one from the shifted
    // items. The width is recorded first, so the next call at 480 does not ask again.
    if (width > 0 && m_trackedWidth && !qFuzzyCompare(*m_trackedWidth, width)) {
        m_trackedWidth = width;
        restoreAnchor();
        return;
    }
    // The text's first width is its first layout, not a change of it.
    if (width > 0)
        m_trackedWidth = width;
    // Scroll moves during a restore are not the reader's own, and following them would overwrite
    // the index being restored.
    if (m_restoring)
        return;
    // The first item whose bottom lies below the top edge and whose top lies
    // above the bottom edge.
    for (qsizetype i = 0; i < m_itemBlocks.size(); ++i) {
        // An item ends where the next one starts, the last at the document's height. With tops 0,
        // 100 and 250 and a view from 120 to 320, item 0 ends at 100 and is passed; item 1 spans
        // 100 to 250 and becomes the anchor.
        const double itemStart = itemTop(int(i));
        const double itemEnd = i + 1 < m_itemBlocks.size() ? itemTop(int(i + 1))
                                                            : m_document->documentLayout()->documentSize().height();
        if (itemEnd > top && itemStart < top + height) {
            setAnchorIndex(int(i));
            return;
        }
    }
}

bool AlkitabScreenState::viewAttached() const
{
    return m_document && !m_itemBlocks.isEmpty() && contentState() == QLatin1String("text");
}

void AlkitabScreenState::jumpToAnchor(int index, bool settle)
{
    // The flag must be released here too; left set, it would block later restores and anchor
    // tracking.
    if (!viewAttached()) {
        m_restoring = false;
        return;
    }
    // There may be fewer items than when the jump was asked for: index 12 with 8 items becomes 7.
    // viewAttached has ruled out an empty list, for which these bounds would be invalid.
    const int clamped = std::clamp(index, 0, int(m_itemBlocks.size()) - 1);
    Q_EMIT scrollRequested(clamped, false);
    // The first pass leaves m_restoring set, so the scrolling it causes cannot move the anchor
    // before the second pass, a frame later, ends the restore.
    if (settle) {
        // Once more after the new layout has settled.
        afterFrame([this] { jumpToAnchor(m_anchorIndex, false); });
        return;
    }
    m_restoring = false;
    setAnchorIndex(clamped);
}

void AlkitabScreenState::scrollToTarget()
{
    const AlkitabState &state = m_reader->state();
    // Reader changes and a newly attached document both lead here, possibly before the verses have
    // come; the target then stays for a later call. m_targetPending keeps two calls from queueing
    // the same scroll.
    if (!state.targetVerse || state.isLoadingVerses || state.verses.isEmpty() || m_targetPending)
        return;
    const int index = ReaderText::itemIndexForVerse(state.verses, m_settings->readingMode(), *state.targetVerse);
    if (index < 0)
        return;
    m_targetPending = true;
    afterFrame([this, index] {
        m_targetPending = false;
        if (!viewAttached())
            return;
        // The anchor moves first, so a restore still waiting also lands on the target. The target
        // is cleared only after the scroll was requested; without a view it is kept, and
        // attachDocument can try again.
        setAnchorIndex(index);
        Q_EMIT scrollRequested(index, true);
        m_reader->clearTargetVerse();
    });
}

// ---- tabletop font size ----------------------------------------------------------

double AlkitabScreenState::fontSliderValue() const
{
    // A stored size may lie outside the slider's range. It is clamped for the slider alone; the
    // text keeps its own size.
    return std::clamp(m_settings->fontSize(), minimumSliderSize, maximumSliderSize);
}

QString AlkitabScreenState::fontSizeLabel() const
{
    return QString::number(std::lround(m_settings->fontSize())) + QStringLiteral(" px");
}

void AlkitabScreenState::setFontSize(double size)
{
    // 17.6 becomes 18 if the range allows it. The text is not touched here: saveSettings signals
    // the change, and onSettingsChanged then lays it out and brings the anchor back.
    const double whole = std::clamp(std::round(size), minimumSliderSize, maximumSliderSize);
    m_settings->saveSettings(m_settings->settings().copyWith(whole));
}
