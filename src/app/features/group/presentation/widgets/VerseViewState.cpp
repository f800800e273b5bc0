/*
 * Shows a list of scripture verses as one text document and lets the reader select verses in it by
 * tap or keyboard. Changes to verses, book names, selection, archive, settings or theme end in
 * rebuildDocument, which regroups the paragraphs and refills the attached document. Taps and verse
 * bounds then read block numbers and link anchors back from that document. A selection stays
 * within one chapter of one book and must be stored before the rebuild, because the build asks
 * isSelected. Copying, sharing, notes and highlights work on texts built from that selection.
 */
#include "VerseViewState.h"

#include "core/theme/AppTheme.h"
#include "core/theme/StatusColors.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"
#include "features/alkitab/data/ScriptureJson.h"
#include "features/alkitab/presentation/VerseDocument.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/alkitab/presentation/providers/ReaderSettingsNotifier.h"
#include "core/services/ShareService.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace ReadingVerseText {

namespace {

// Verse numbers repeat from chapter to chapter, so a lookup by number has to be narrowed to the
// book and chapter first.
bool inChapter(const ScriptureVerse &verse, int bookId, const QString &chapter)
{
    return verse.scriptureBookId == bookId && verse.chapter == chapter;
}

} // namespace

// Joins abbreviation, chapter and verse numbers in the form "Abbr 3:16". The abbreviation comes
// from the first verse of the selected book; when that book is not in the list, the first verse of
// the list supplies it, and an empty list leaves it blank. No selection gives an empty text.
QString reference(const QList<ScriptureVerse> &verses, int bookId, const QString &chapter,
                  const QStringList &selected)
{
    if (selected.isEmpty())
        return QString();
    QString abbr;
    const auto ofBook = std::find_if(verses.cbegin(), verses.cend(),
                                     [bookId](const ScriptureVerse &v) { return v.scriptureBookId == bookId; });
    if (ofBook != verses.cend())
        abbr = ofBook->abbr;
    else if (!verses.isEmpty())
        abbr = verses.first().abbr;
    return abbr + QLatin1Char(' ') + chapter + QLatin1Char(':') + ReaderText::verseRuns(selected);
}

// Puts the selected verses' texts on one line, in the order sortedVerses returns and not in the
// order they were tapped, followed by the reference in brackets.
QString shareText(const QList<ScriptureVerse> &verses, int bookId, const QString &chapter,
                  const QStringList &selected)
{
    if (selected.isEmpty())
        return QString();
    QStringList texts;
    for (const QString &number : ReaderText::sortedVerses(selected)) {
        // Here numbers are compared by value, so "5" and "05" name the same verse, unlike the text
        // comparison in quoteText.
        const qlonglong wanted = number.toLongLong();
        const auto verse = std::find_if(verses.cbegin(), verses.cend(), [&](const ScriptureVerse &v) {
            return inChapter(v, bookId, chapter) && v.verse.toLongLong() == wanted;
        });
        // A verse that is not in the list or has no text adds nothing, which avoids a double space
        // in the joined text; its number still appears in the reference.
        if (verse == verses.cend() || verse->text.isEmpty())
            continue;
        texts.append(verse->text.trimmed());
    }
    return texts.join(QLatin1Char(' ')) + QStringLiteral(" (") + reference(verses, bookId, chapter, selected)
            + QLatin1Char(')');
}

// Gives one line per selected verse, such as "16. text". The lines follow the order of the verse
// list, so the order of tapping does not matter, and no selection gives an empty text.
QString quoteText(const QList<ScriptureVerse> &verses, int bookId, const QString &chapter,
                  const QStringList &selected)
{
    QStringList lines;
    for (const ScriptureVerse &verse : verses) {
        if (inChapter(verse, bookId, chapter) && selected.contains(verse.verse))
            lines.append(verse.verse + QStringLiteral(". ") + verse.text.trimmed());
    }
    return lines.join(QLatin1Char('\n'));
}

// The first highlight that covers the verse decides. If its colour cannot be read, the search ends
// without a colour and later highlights are not tried.
std::optional<QColor> highlightColor(const QList<UserHighlight> &highlights, const ScriptureVerse &verse)
{
    for (const UserHighlight &highlight : highlights) {
        if (highlight.bookId != verse.scriptureBookId || highlight.chapter != verse.chapter
            || !highlight.verses.contains(verse.verse))
            continue;
        const QString text = highlight.color.trimmed();
        bool ok = false;
        // The colour is text holding a 32-bit ARGB value, either hexadecimal after "0x" or
        // decimal. Decimal is read as signed, so both "4294967040" and "-256" end up as
        // 0xFFFFFF00, opaque yellow, once cut to 32 bits below.
        const qulonglong value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                ? text.mid(2).toULongLong(&ok, 16)
                : qulonglong(text.toLongLong(&ok));
        if (!ok)
            return std::nullopt;
        // fromRgba keeps the alpha byte, which QColor's constructor from a QRgb would ignore.
        return QColor::fromRgba(QRgb(quint32(value)));
    }
    return std::nullopt;
}

} // namespace ReadingVerseText

namespace {

void showMessage(const QString &text, int durationMs)
{
    SnackBarHost::Message message;
    message.text = text;
    message.durationMs = durationMs;
    AppScope::current()->get<SnackBarHost>()->show(message);
}

} // namespace

VerseViewState::VerseViewState(QObject *parent)
    : QObject(parent)
{
    AppScope *scope = AppScope::current();
    m_archive = scope->get<ArchiveNotifier>();
    m_settings = scope->get<ReaderSettingsNotifier>();
    m_theme = scope->get<AppTheme>();
    VerseSelectionActions::SignInPrompt prompt;
    prompt.message = QStringLiteral("Silakan login terlebih dahulu.");
    prompt.durationMs = signInMessageMs;
    m_selectionActions = new VerseSelectionActions(prompt, this);
    // A finished action reports back through this signal, and the selection is dropped only then;
    // starting an action leaves it in place.
    connect(m_selectionActions, &VerseSelectionActions::done, this, &VerseViewState::clearSelection);
    // Highlights live in the archive's state, so the text has to be built again when that state
    // changes.
    connect(m_archive, &ArchiveNotifier::stateChanged, this, &VerseViewState::rebuildDocument);
    connect(m_settings, &ReaderSettingsNotifier::settingsChanged, this, &VerseViewState::rebuildDocument);
    // The text takes the colours of the theme being changed to at once: it is
    // laid out again once per change of theme, not on every frame of the
    // change's animation.
    connect(m_theme, &AppTheme::isDarkChanged, this, &VerseViewState::rebuildDocument);
}

VerseViewState::~VerseViewState() = default;

// ---- what is shown ------------------------------------------------------------

QVariant VerseViewState::versesValue() const
{
    return QVariant::fromValue(m_verses);
}

// Accepts either the typed list, which is taken over as it is, or a generic list of maps, as QML
// would pass it, whose entries are parsed one by one.
void VerseViewState::setVersesValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<ScriptureVerse>>()) {
        setVerseList(value.value<QList<ScriptureVerse>>());
        return;
    }
    QList<ScriptureVerse> verses;
    for (const QVariant &entry : value.toList()) {
        try {
            verses.append(ScriptureVerse::fromJson(QJsonObject::fromVariantMap(entry.toMap())));
        } catch (const ReplyShapeError &) {
            // A record of the wrong shape is left out.
        }
    }
    setVerseList(verses);
}

// Replaces the verses and brings selection and focus in line with them before the document is
// rebuilt. An equal list returns early, which spares a new layout and its signals.
void VerseViewState::setVerseList(const QList<ScriptureVerse> &verses)
{
    if (verses == m_verses)
        return;
    m_verses = verses;
    // A selected verse that is no longer shown leaves the selection.
    if (m_selectedBookId) {
        QStringList kept;
        for (const QString &number : std::as_const(m_selected)) {
            const bool shown = std::any_of(m_verses.cbegin(), m_verses.cend(), [&](const ScriptureVerse &v) {
                return v.scriptureBookId == *m_selectedBookId && v.chapter == m_selectedChapter && v.verse == number;
            });
            if (shown)
                kept.append(number);
        }
        // Book and chapter are set exactly while at least one verse is selected, so losing the
        // last verse clears them too.
        m_selected = kept;
        if (m_selected.isEmpty()) {
            m_selectedBookId.reset();
            m_selectedChapter.reset();
        }
        Q_EMIT selectionChanged();
    }
    // The focus is a position in the list and not tied to a verse. It stays while it is within the
    // new list and otherwise goes back to -1, meaning no focus.
    if (m_focusIndex >= m_verses.size())
        setFocusIndex(-1);
    Q_EMIT versesChanged();
    Q_EMIT contentChanged();
    rebuildDocument();
}

QVariantMap VerseViewState::bookNamesValue() const
{
    QVariantMap names;
    for (auto it = m_bookNames.cbegin(); it != m_bookNames.cend(); ++it)
        names.insert(QString::number(it.key()), it.value());
    return names;
}

// Map keys are text, so book ids arrive as decimal strings; an entry whose key is not a whole
// number is left out.
void VerseViewState::setBookNamesValue(const QVariantMap &names)
{
    QHash<int, QString> map;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        bool ok = false;
        const int id = it.key().toInt(&ok);
        if (ok)
            map.insert(id, it.value().toString());
    }
    setBookNameMap(map);
}

void VerseViewState::setBookNameMap(const QHash<int, QString> &names)
{
    if (names == m_bookNames)
        return;
    m_bookNames = names;
    Q_EMIT versesChanged();
    // Chapter headings inside the text use these names, so the document has to be built again.
    rebuildDocument();
}

void VerseViewState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT contentChanged();
}

void VerseViewState::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT contentChanged();
}

// The order of the tests is the priority: a running load hides an earlier error, and an error
// hides verses that are still held. Only "text" lets moveFocus move.
QString VerseViewState::contentState() const
{
    if (m_loading)
        return QStringLiteral("loading");
    if (!m_errorText.isEmpty())
        return QStringLiteral("error");
    if (m_verses.isEmpty())
        return QStringLiteral("empty");
    return QStringLiteral("text");
}

bool VerseViewState::listMode() const
{
    return ReaderText::isListMode(m_settings->readingMode());
}

QColor VerseViewState::fontColor() const
{
    return m_settings->settings().effectiveFontColor(m_theme->target().colorScheme);
}

// Book, chapter and number must all match, since verse 5 of another chapter carries the same
// number. Without a selection this is false for every verse.
bool VerseViewState::isSelected(const ScriptureVerse &verse) const
{
    return m_selectedBookId && verse.scriptureBookId == *m_selectedBookId && m_selectedChapter
            && verse.chapter == *m_selectedChapter && m_selected.contains(verse.verse);
}

// A null document detaches the view. The rebuild still runs then, so paragraphs and signals stay
// up to date without a text to fill.
void VerseViewState::attachDocument(QQuickTextDocument *document)
{
    m_document = document ? document->textDocument() : nullptr;
    rebuildDocument();
}

void VerseViewState::rebuildDocument()
{
    const QHash<int, QString> names = m_bookNames;
    // Paragraphs are regrouped even without a document. In paragraph mode tapAt and verseBounds
    // use a block's number as an index into m_blocks, so the list and the document must come from
    // the same verses.
    m_blocks = groupParagraphs(m_verses, [names](const ScriptureVerse &v) { return chapterHeadingFor(v, names); });
    if (m_document) {
        VerseDocument::Input input;
        input.verses = m_verses;
        input.listMode = listMode();
        input.isSelected = [this](const ScriptureVerse &v) { return isSelected(v); };
        // The lookup below captures its own copy of the highlights and so does not depend on the
        // archive's state object while the document is built.
        const QList<UserHighlight> highlights = m_archive->state().highlights;
        input.highlightOf = [highlights](const ScriptureVerse &v) {
            return ReadingVerseText::highlightColor(highlights, v);
        };
        input.fillDecidesTextColor = true;
        input.chapterHeading = [names](const ScriptureVerse &v) { return chapterHeadingFor(v, names); };
        input.showReferences = false;
        const ReaderSettings &settings = m_settings->settings();
        input.style.fontFamily = m_settings->fontFamily();
        input.style.fontSize = settings.fontSize;
        input.style.fontColor = fontColor();
        input.style.numberFamily = m_theme->bodyFontFamily();
        input.style.headingFamily = m_theme->titleFontFamily();
        input.style.headingColor = m_theme->target().colorScheme.primary;
        input.style.selectionColor = m_theme->target().colorScheme.onSurfaceVariant;
        VerseDocument::build(m_document, input);
    }
    Q_EMIT documentChanged();
    // The focused verse may now sit elsewhere or read differently, so its bounds and label have to
    // be asked for again even though the index is unchanged.
    Q_EMIT focusChanged();
}

// ---- taps and the keyboard ----------------------------------------------------

QVariantList VerseViewState::selectionUnderlines() const
{
    return VerseDocument::selectionUnderlineMaps(m_document);
}

double VerseViewState::wheelScrolled(double contentY, double contentHeight, double viewHeight, double angleDelta,
                                     double pixelDelta) const
{
    // The verses' lines are 1.6 times the font size apart.
    return ReaderText::wheelScrolled(contentY, contentHeight, viewHeight, 1.6 * m_settings->fontSize(), angleDelta,
                                     pixelDelta);
}

QString VerseViewState::linkAt(double x, double y) const
{
    if (!m_document)
        return QString();
    return m_document->documentLayout()->anchorAt(QPointF(x, y));
}

// Finds the verse under a point and toggles it. In list mode the whole entry reacts; in paragraph
// mode only text that carries a verse link does, so a tap on a heading or an empty margin changes
// nothing.
void VerseViewState::tapAt(double x, double y)
{
    if (!m_document)
        return;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    // A fuzzy hit gives the nearest position even for a point outside the text, which is why the
    // height is checked as well.
    if (listMode()) {
        // Below the last item (or above the first) no verse is tapped.
        const int position = layout->hitTest(QPointF(x, y), Qt::FuzzyHit);
        if (position < 0 || y < 0 || y >= layout->documentSize().height())
            return;
        // In list mode the block's user state is the index into m_verses. A block without one has
        // -1, which toggleVerse ignores.
        toggleVerse(m_document->findBlock(position).userState());
        return;
    }
    const QString link = linkAt(x, y);
    const int position = layout->hitTest(QPointF(x, y), Qt::FuzzyHit);
    if (!link.startsWith(QLatin1String("verse:")) || position < 0)
        return;
    // A number names a verse only within its paragraph's chapter.
    const int item = m_document->findBlock(position).userState();
    if (item < 0 || item >= m_blocks.size())
        return;
    // Drops the six characters of "verse:", so "verse:16" leaves "16".
    const QString number = link.mid(6);
    for (const ScriptureVerse &verse : m_blocks[item].verses) {
        if (verse.verse != number)
            continue;
        // The paragraph holds its own verses, so the match is looked up again in m_verses to get
        // the index toggleVerse expects. If it were absent, the result would equal the list's size
        // and be ignored.
        const auto at = std::find(m_verses.cbegin(), m_verses.cend(), verse);
        toggleVerse(int(at - m_verses.cbegin()));
        return;
    }
}

// Within the selected chapter a verse is added or removed. A verse from another chapter replaces
// the selection: with 3:16 and 3:17 selected, toggling 4:1 leaves 4:1 alone. An index outside the
// list does nothing.
void VerseViewState::toggleVerse(int index)
{
    if (index < 0 || index >= m_verses.size())
        return;
    const ScriptureVerse &verse = m_verses[index];
    if (m_selectedBookId && *m_selectedBookId == verse.scriptureBookId && m_selectedChapter == verse.chapter) {
        if (m_selected.contains(verse.verse))
            m_selected.removeAll(verse.verse);
        else
            m_selected.append(verse.verse);
        // Removing the last verse also forgets the chapter, so that the next tap starts a new
        // selection.
        if (m_selected.isEmpty()) {
            m_selectedBookId.reset();
            m_selectedChapter.reset();
        }
    } else {
        // Nothing selected yet, or another chapter: this verse alone.
        m_selected = { verse.verse };
        m_selectedBookId = verse.scriptureBookId;
        m_selectedChapter = verse.chapter;
    }
    // The rebuild comes after the selection has changed, because the document draws what
    // isSelected answers at that moment.
    rebuildDocument();
    Q_EMIT selectionChanged();
}

void VerseViewState::clearSelection()
{
    m_selected.clear();
    m_selectedBookId.reset();
    m_selectedChapter.reset();
    rebuildDocument();
    Q_EMIT selectionChanged();
}

void VerseViewState::setFocusIndex(int index)
{
    if (index == m_focusIndex)
        return;
    m_focusIndex = index;
    Q_EMIT focusChanged();
}

void VerseViewState::moveFocus(int step)
{
    if (m_verses.isEmpty() || contentState() != QLatin1String("text"))
        return;
    // The first step lands on verse 0 in either direction. After that the focus stops at both
    // ends: with 10 verses, index 9 and a step of 1 stay at 9.
    setFocusIndex(m_focusIndex < 0 ? 0 : std::clamp(m_focusIndex + step, 0, int(m_verses.size()) - 1));
}

void VerseViewState::toggleFocus()
{
    // Without a focus the index is -1, which toggleVerse ignores.
    toggleVerse(m_focusIndex);
}

// Composes heading, number, selection mark and text in one line, such as "Heading:16, dipilih:
// text". Without a focused verse it is empty.
QString VerseViewState::focusLabel() const
{
    if (m_focusIndex < 0 || m_focusIndex >= m_verses.size())
        return QString();
    const ScriptureVerse &verse = m_verses[m_focusIndex];
    QString label = chapterHeadingFor(verse, m_bookNames) + QLatin1Char(':') + verse.verse;
    if (isSelected(verse))
        label += QStringLiteral(", dipilih");
    return label + QStringLiteral(": ") + verse.text.trimmed();
}

// Gives the full-width strip of the document from the top of the verse's first line to the bottom
// of its last. The strip may therefore include parts of neighbouring verses on those lines. It is
// empty when there is no document, the index is out of range or the verse's text is not found.
QRectF VerseViewState::verseBounds(int index) const
{
    if (!m_document || index < 0 || index >= m_verses.size())
        return QRectF();
    const ScriptureVerse &verse = m_verses[index];
    // The item that holds the verse: its entry in the list, its paragraph otherwise.
    int item = index;
    if (!listMode()) {
        item = -1;
        for (qsizetype b = 0; b < m_blocks.size() && item < 0; ++b) {
            if (m_blocks[b].verses.contains(verse))
                item = int(b);
        }
    }
    const QString link = VerseDocument::verseLink(verse.verse);
    std::optional<std::pair<int, int>> range;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        // The same link can occur in several chapters, so only blocks of the verse's own item are
        // searched.
        if (block.userState() != item)
            continue;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().anchorHref() != link)
                continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            // A verse can consist of several fragments with different formats. The first start is
            // kept and the end moves on: fragments 10 to 12 and 12 to 40 give the range 10 to 40.
            range = range ? std::make_pair(range->first, end) : std::make_pair(start, end);
        }
    }
    if (!range)
        return QRectF();
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    const auto lineEdge = [&](int position, bool bottom) -> std::optional<double> {
        const QTextBlock block = m_document->findBlock(position);
        const QTextLayout *text = block.layout();
        if (!text)
            return std::nullopt;
        // The layout counts positions from the start of its block, while fragments count from the
        // start of the document.
        const QTextLine line = text->lineForTextPosition(position - block.position());
        if (!line.isValid())
            return std::nullopt;
        // A line's y is relative to its block, so the block's top is added to get document
        // coordinates.
        const double top = layout->blockBoundingRect(block).top() + line.y();
        return bottom ? top + line.height() : top;
    };
    const std::optional<double> top = lineEdge(range->first, false);
    // The end is exclusive, so the last character of 10 to 40 is at 39; position 40 could already
    // belong to the next line or block. The maximum keeps an empty range from going before its
    // start.
    const std::optional<double> bottom = lineEdge(std::max(range->first, range->second - 1), true);
    if (!top || !bottom)
        return QRectF();
    return QRectF(0, *top, m_document->textWidth(), *bottom - *top);
}

// ---- the selection's actions --------------------------------------------------

QString VerseViewState::selectionReference() const
{
    return ReadingVerseText::reference(m_verses, selectedBookId(), selectedChapter(), m_selected);
}

QString VerseViewState::shareText() const
{
    return ReadingVerseText::shareText(m_verses, selectedBookId(), selectedChapter(), m_selected);
}

// Keeps the order of the highlight palette, with alpha, as colours that QML can use.
QVariantList VerseViewState::palette() const
{
    QVariantList colors;
    for (QRgb color : ReaderText::highlightPalette())
        colors.append(QColor::fromRgba(color));
    return colors;
}

// Puts the same text on the clipboard that sharing sends, reference included. The selection
// remains afterwards.
void VerseViewState::copySelection()
{
    if (m_selected.isEmpty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(shareText());
    showMessage(QStringLiteral("Ayat berhasil disalin!"), copiedMessageMs);
}

void VerseViewState::shareSelection()
{
    if (!m_selected.isEmpty())
        AppScope::current()->get<ShareService>()->shareText(shareText());
}

// Gathers the selection into one value for the note and highlight actions. The numbers come sorted
// from sortedVerses, while the quote follows the verse list, and m_selected itself keeps the order
// of tapping.
VerseSelection VerseViewState::selection() const
{
    VerseSelection selection;
    selection.bookId = selectedBookId();
    selection.chapter = selectedChapter();
    selection.verses = ReaderText::sortedVerses(m_selected);
    selection.reference = selectionReference();
    selection.quoteText = ReadingVerseText::quoteText(m_verses, selection.bookId, selection.chapter, m_selected);
    return selection;
}

void VerseViewState::writeNote()
{
    m_selectionActions->writeNote(selection());
}

// The action gets the position in the palette and not a colour. The highlight becomes visible
// through the archive's change signal, which rebuilds the document.
void VerseViewState::highlight(int paletteIndex)
{
    m_selectionActions->highlight(selection(), paletteIndex);
}

void VerseViewState::eraseHighlight()
{
    m_selectionActions->eraseHighlight(selection());
}
