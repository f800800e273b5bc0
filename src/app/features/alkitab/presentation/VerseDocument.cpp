/*
 * Writes a list of verses into a QTextDocument as formatted blocks, and reads the finished
 * document back for underlines and for copied text. `Builder` does the writing through one cursor
 * that stays at the end of the text; `build` runs it in a single step, while `PartBuild` keeps it
 * alive between steps. The writing and reading halves share no object: the builder leaves two
 * custom character properties on its text, and `selectionUnderlines` and `copiedText` find their
 * fragments by these. A change to how text is formatted or joined here therefore has to be matched
 * in those two functions.
 */
#include "VerseDocument.h"

#include "ReaderText.h"

#include "core/theme/StatusColors.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariantMap>

#include <algorithm>
#include <limits>
#include <cmath>
#include <utility>

namespace VerseDocument {

namespace {

/// Marks the characters of a cross-reference marker (the icon and its gap).
constexpr int markerProperty = QTextFormat::UserProperty + 1;
/// Marks the text of a selected verse, with the colour of its underline.
constexpr int selectedProperty = QTextFormat::UserProperty + 2;

/// Line breaks inside a verse stay inside its paragraph.
QString flowText(QString text)
{
    // The pair goes first so that it ends as one separator: "a\r\nb" becomes "a\nb" and then a,
    // separator, b. Replacing the single characters first would give two. A "\n" left in the text
    // would make `insertText` start a new block, one without the item's user state.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar(QChar::LineSeparator));
    return text;
}

// Sets the opacity outright instead of scaling the one the colour already has; the caller's colour
// is untouched, as the parameter is a copy.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Lays out the items one after another, remembering between calls of `next` how far it came. It
// keeps a reference to the input and a plain pointer to the document, so both must outlive it. The
// constructor leaves the document alone; the first `next` does the replacing.
class Builder
{
public:
    Builder(QTextDocument *document, const Input &input)
        : m_document(document), m_input(input)
    {
    }

    /// Replaces the content with nothing yet; the items follow.
    void begin()
    {
        if (m_input.listMode)
            m_itemCount = m_input.verses.size();
        else {
            // Passing the heading function lets the grouping put the chapter's heading text into
            // the blocks, where `item` finds it. From here on `m_itemCount` counts paragraphs, not
            // verses.
            m_blocks = groupParagraphs(m_input.verses, m_input.chapterHeading);
            m_itemCount = m_blocks.size();
        }
        // The old text is replaced in one edit: a view showing the document
        // sees the finished text only, never an empty one in between (which
        // would shrink it to one line and lose its scroll position).
        if (m_document->isUndoRedoEnabled())
            m_document->setUndoRedoEnabled(false);
        // Margin and default font belong to the whole document, so they are written only when they
        // differ; a rebuild in the same style leaves them alone.
        if (!qFuzzyIsNull(m_document->documentMargin()))
            m_document->setDocumentMargin(0);
        QFont base(m_input.style.fontFamily);
        // The pixel size goes through the same rounding as the verse text, so the default font and
        // the verses agree.
        base.setPixelSize(pixels(m_input.style.fontSize));
        if (m_document->defaultFont() != base)
            m_document->setDefaultFont(base);
        m_cursor = QTextCursor(m_document);
        // This edit stays open when `begin` returns; `next` closes it after the first items are
        // in. An early return between the two would leave the document in an unfinished edit.
        m_cursor.beginEditBlock();
        m_cursor.select(QTextCursor::Document);
        m_cursor.removeSelectedText();
        // A document keeps one block even when all its text is removed, and that block may still
        // carry formats and the user state of the old content. They are reset here because the
        // first item moves into this same block.
        m_cursor.setBlockFormat(QTextBlockFormat());
        m_cursor.setBlockCharFormat(QTextCharFormat());
        m_cursor.setCharFormat(QTextCharFormat());
        m_cursor.block().setUserState(-1);
    }

    /// Appends items until about `characters` of text were added (at least
    /// one item) in one edit, the first call replacing the old content.
    /// Returns whether every item is in.
    bool next(qsizetype characters)
    {
        // The cursor is first tied to the document in `begin`, which opens the edit itself; later
        // calls reopen one at the place where the cursor stopped.
        if (m_begun)
            m_cursor.beginEditBlock();
        else
            begin();
        m_begun = true;
        qsizetype added = 0;
        // The limit is tested before an item, never inside one, so items stay whole. With a limit
        // of 100 and items of 60, 70 and 50 characters, the first two go in (130) and the third
        // waits for the next call. Testing for 0 lets the first item in whatever the limit, and
        // passes over items that count no text.
        while (m_nextItem < m_itemCount && (added == 0 || added < characters))
            added += item(m_nextItem++);
        m_cursor.endEditBlock();
        // With no items at all the first call just empties the document and reports that
        // everything is in.
        return m_nextItem >= m_itemCount;
    }

    // Before the first `next` the item count is still 0, so comparing the indexes alone would
    // already say finished; `m_begun` rules that out.
    bool finished() const { return m_begun && m_nextItem >= m_itemCount; }
    const QList<int> &firstBlocks() const { return m_firstBlocks; }

private:
    /// Lays out item `i`; returns the length of its verses' text.
    qsizetype item(qsizetype i)
    {
        // Recorded before anything is inserted, so an item that has a heading begins at the
        // heading's block and not at its text.
        m_firstBlocks.append(nextBlockNumber());
        qsizetype length = 0;
        if (m_input.listMode) {
            const ScriptureVerse &verse = m_input.verses[i];
            // The first verse has no predecessor and is compared with null; any other is compared
            // with the verse before it in the input.
            if (m_input.chapterHeading && startsNewChapter(verse, i > 0 ? &m_input.verses[i - 1] : nullptr))
                chapterHeading(m_input.chapterHeading(verse), i == 0);
            // A missing title and one of blanks only are treated alike: no heading block is made.
            const QString title = verse.title.value_or(QString()).trimmed();
            if (!title.isEmpty())
                heading(title, int(i), 12, 6);
            startBlock(textBlockFormat(6), int(i));
            // Whitespace that opens a verse is inserted ahead of its number, so the number stands
            // directly before the words it belongs to.
            const auto [leading, content] = ReaderText::splitLeadingWhitespace(verse.text);
            if (!leading.isEmpty())
                verseSpan(verse, leading);
            number(verse);
            marker(verse);
            verseSpan(verse, content);
            return verse.text.size() + title.size();
        }
        const ParagraphBlock &block = m_blocks[i];
        if (block.chapterHeading)
            chapterHeading(*block.chapterHeading, i == 0);
        if (block.title)
            heading(*block.title, int(i), 16, 8);
        startBlock(textBlockFormat(4), int(i));
        for (qsizetype v = 0; v < block.verses.size(); ++v) {
            const ScriptureVerse &verse = block.verses[v];
            auto [leading, content] = ReaderText::splitLeadingWhitespace(verse.text);
            // Verses of one paragraph share a block, so a verse after the first that brings no
            // whitespace of its own gets a space, or its number would touch the previous verse's
            // last word. The space is formatted as part of the following verse, highlight
            // included.
            if (v > 0 && leading.isEmpty())
                leading = QStringLiteral(" ");
            if (!leading.isEmpty())
                verseSpan(verse, leading);
            number(verse);
            marker(verse);
            verseSpan(verse, content);
            length += verse.text.size();
        }
        return length;
    }

    // Rounds to whole pixels and never goes below 1, since a font's pixel size must be positive.
    // For a font size of 16, the factor 0.9 gives 14.4 and so 14, and 1.3 gives 20.8 and so 21.
    static int pixels(double size) { return std::max(1, int(std::lround(size))); }

    // The number the next started block will get. It relies on the cursor standing in the last
    // block; before the first block the answer is 0, because that one already exists.
    int nextBlockNumber() const { return m_started ? m_cursor.blockNumber() + 1 : 0; }

    QTextBlockFormat textBlockFormat(double vertical) const
    {
        QTextBlockFormat format;
        format.setTopMargin(vertical);
        format.setBottomMargin(vertical);
        format.setLineHeight(160, QTextBlockFormat::ProportionalHeight);
        return format;
    }

    // Begins a paragraph and ties it to `item`. The first call reformats the block an emptied
    // document still has; inserting one there too would leave a blank paragraph at the top.
    void startBlock(const QTextBlockFormat &format, int item)
    {
        // A plain block format of characters: a block never takes over the
        // look (a highlight) of the text before it.
        if (m_started) {
            m_cursor.insertBlock(format, QTextCharFormat());
        } else {
            m_cursor.setBlockFormat(format);
            m_cursor.setBlockCharFormat(QTextCharFormat());
        }
        m_started = true;
        m_cursor.block().setUserState(item);
    }

    // A title above the text. Its block carries the item's index, so it counts as part of the
    // item, unlike a chapter heading.
    void heading(const QString &title, int item, double above, double below)
    {
        QTextBlockFormat format;
        format.setTopMargin(above);
        format.setBottomMargin(below);
        format.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
        startBlock(format, item);
        QTextCharFormat text;
        QFont font(m_input.style.numberFamily);
        font.setPixelSize(pixels(0.95 * m_input.style.fontSize));
        font.setBold(true);
        text.setFont(font);
        text.setForeground(withAlpha(m_input.style.fontColor, 0.85));
        m_cursor.insertText(flowText(title), text);
    }

    void chapterHeading(const QString &text, bool first)
    {
        QTextBlockFormat format;
        // The wide gap separates a chapter from the one before it; at the top of the document
        // there is nothing to separate, so the gap is smaller.
        format.setTopMargin(first ? 12 : 28);
        format.setBottomMargin(4);
        startBlock(format, -1);
        QTextCharFormat heading;
        QFont font(m_input.style.headingFamily);
        font.setPixelSize(pixels(1.3 * m_input.style.fontSize));
        font.setBold(true);
        heading.setFont(font);
        heading.setForeground(m_input.style.headingColor);
        m_cursor.insertText(flowText(text), heading);
    }

    // When `highlightOf` is set its answer is final: an empty result means no highlight, and
    // `highlight` is not asked as a second choice.
    std::optional<QColor> fillOf(const ScriptureVerse &verse) const
    {
        if (m_input.highlightOf)
            return m_input.highlightOf(verse);
        return m_input.highlight ? m_input.highlight(verse.verse) : std::nullopt;
    }

    // Follows the same precedence as `fillOf`: the function decides alone when it is set, and the
    // set of verse numbers counts only without it.
    bool selected(const ScriptureVerse &verse) const
    {
        return m_input.isSelected ? m_input.isSelected(verse) : m_input.selected.contains(verse.verse);
    }

    // Inserts a piece of a verse with its colours, link and selection mark. A verse can call this
    // twice, for its leading whitespace and its words, with the number and marker between; both
    // pieces get the same format.
    void verseSpan(const ScriptureVerse &verse, const QString &text)
    {
        if (text.isEmpty())
            return;
        const std::optional<QColor> fill = fillOf(verse);
        const QColor colour = fill && m_input.fillDecidesTextColor
                ? StatusColors::onFill(*fill)
                : ReaderText::textColorOn(m_input.style.fontColor, fill);
        QTextCharFormat format;
        QFont font(m_input.style.fontFamily);
        font.setPixelSize(pixels(m_input.style.fontSize));
        format.setFont(font);
        format.setForeground(colour);
        if (fill)
            format.setBackground(*fill);
        // The property holds the underline's colour, and its mere presence is what marks the text
        // as selected. Unselected text must not get it at all, not even with an invalid colour.
        if (selected(verse)) {
            // Drawn dashed over the text by the view (see `selectionUnderlines`).
            format.setProperty(selectedProperty, m_input.style.selectionColor.isValid() ? m_input.style.selectionColor
                                                                                        : withAlpha(colour, 0.7));
        }
        format.setAnchor(true);
        format.setAnchorHref(verseLink(verse.verse));
        m_cursor.insertText(flowText(text), format);
    }

    // The number has no link, highlight or selection mark, so a selected verse's underline stops
    // before it and starts again after it.
    void number(const ScriptureVerse &verse)
    {
        QTextCharFormat format;
        QFont font(m_input.style.numberFamily);
        // Raised text is drawn at two thirds of its size: this ends at 0.6 of the verse text.
        font.setPixelSize(pixels(0.9 * m_input.style.fontSize));
        font.setBold(true);
        format.setFont(font);
        format.setForeground(withAlpha(m_input.style.fontColor, 0.8));
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        // The thin space keeps the number close to the text; `copiedText` looks for this very
        // character to turn it into an ordinary space.
        m_cursor.insertText(verse.verse + QChar(0x2009), format);
    }

    void marker(const ScriptureVerse &verse)
    {
        // A reference of blanks only counts as none.
        if (!m_input.showReferences || verse.reference.value_or(QString()).trimmed().isEmpty())
            return;
        QTextCharFormat icon;
        QFont font(m_input.style.iconFamily);
        // The icon follows the text size but stays at 13 pixels or more: size 16 gives 13.6,
        // rounded to 14, while size 14 would give 11.9 and is lifted to 13.
        font.setPixelSize(pixels(std::max(13.0, 0.85 * m_input.style.fontSize)));
        icon.setFont(font);
        icon.setForeground(m_input.style.markerColor);
        icon.setBackground(m_input.style.markerFill);
        icon.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        icon.setAnchor(true);
        icon.setAnchorHref(referenceLink(verse.verse));
        icon.setProperty(markerProperty, true);
        // The icon font draws this word as a single symbol, but in the document it is nine
        // ordinary characters. Positions count them, and copying has to leave them out.
        m_cursor.insertText(QStringLiteral("bookmarks"), icon);
        QTextCharFormat gap;
        QFont gapFont(m_input.style.fontFamily);
        gapFont.setPixelSize(6);
        gap.setFont(gapFont);
        // The gap needs the marker property too, or a copied verse would show a stray space after
        // its number. It has no link or fill, so the icon's background ends at the icon.
        gap.setProperty(markerProperty, true);
        m_cursor.insertText(QStringLiteral(" "), gap);
    }

    QTextDocument *m_document;
    const Input &m_input;
    QList<ParagraphBlock> m_blocks;
    qsizetype m_itemCount = 0;
    qsizetype m_nextItem = 0;
    QList<int> m_firstBlocks;
    QTextCursor m_cursor;
    bool m_begun = false;
    // Set once the first block is in use. It differs from `m_begun`, which is set even when there
    // are no items and so no block was started.
    bool m_started = false;
};

} // namespace

QString verseLink(const QString &verse)
{
    return QStringLiteral("verse:") + verse;
}

QString referenceLink(const QString &verse)
{
    return QStringLiteral("xref:") + verse;
}

// Walks blocks, their fragments and the laid-out lines, and cuts each selected fragment at the
// line ends. The result is in reading order and holds for the current layout only: a new width or
// font moves the lines, so it has to be asked again.
QList<Underline> selectionUnderlines(const QTextDocument *document)
{
    QList<Underline> underlines;
    if (!document)
        return underlines;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Asking for the rectangle makes the layout reach this block, so it comes before the
        // block's lines are read.
        const double blockTop = layout->blockBoundingRect(block).top();
        const QTextLayout *text = block.layout();
        if (!text)
            continue;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().hasProperty(selectedProperty))
                continue;
            const QColor color = fragment.charFormat().colorProperty(selectedProperty);
            // Fragments count from the start of the document but lines from the start of their
            // block. In a block at 100, a fragment at 130 of length 20 becomes 30 to 50; a line
            // covering 40 to 80 then takes 40 to 50 of it.
            const int start = fragment.position() - block.position();
            const int end = start + fragment.length();
            for (int i = 0; i < text->lineCount(); ++i) {
                const QTextLine line = text->lineAt(i);
                const int from = std::max(start, line.textStart());
                const int to = std::min(end, line.textStart() + line.textLength());
                if (from >= to)
                    continue;
                // Just under the line's baseline, as an underline lies.
                Underline underline;
                underline.x = line.cursorToX(from);
                underline.width = line.cursorToX(to) - underline.x;
                underline.y = blockTop + line.y() + line.ascent() + 2;
                underline.color = color;
                // A verse's spans that follow each other on one line make one underline.
                if (!underlines.isEmpty()) {
                    Underline &last = underlines.last();
                    // Runs join only when height and colour match and they meet within half a
                    // unit. A run from 10 of width 50 followed by one starting at 60 grows instead
                    // of adding a second, which keeps the dashes from restarting in the middle of
                    // a line.
                    if (qFuzzyCompare(last.y, underline.y) && qAbs(last.x + last.width - underline.x) < 0.5
                        && last.color == underline.color) {
                        last.width += underline.width;
                        continue;
                    }
                }
                if (underline.width > 0)
                    underlines.append(underline);
            }
        }
    }
    return underlines;
}

// Plain maps can be read by QML as objects, without registering `Underline` as a type; the order
// is kept.
QVariantList selectionUnderlineMaps(const QTextDocument *document)
{
    QVariantList lines;
    for (const Underline &underline : selectionUnderlines(document)) {
        lines.append(QVariantMap { { QStringLiteral("x"), underline.x },
                                   { QStringLiteral("y"), underline.y },
                                   { QStringLiteral("width"), underline.width },
                                   { QStringLiteral("color"), underline.color } });
    }
    return lines;
}

// Positions are those of the document, so they count marker characters too; `end` itself is not
// included. A range outside the document gives an empty text.
QString copiedText(const QTextDocument *document, int start, int end)
{
    if (!document)
        return QString();
    // A selection dragged backwards arrives with its ends swapped.
    if (start > end)
        std::swap(start, end);
    QString text;
    // A range ending exactly where a block starts leaves that block out: with blocks at 0 and 10,
    // copying 4 to 10 ends without a trailing line break.
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        // The block holding `start` never begins after it, so the break is put only between blocks
        // and not at the front.
        if (block.position() > start)
            text += QLatin1Char('\n');
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().boolProperty(markerProperty))
                continue;
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                text += fragment.text().mid(from - fragment.position(), to - from);
        }
    }
    // Undoes what `flowText` and `number` put in, so a verse shown as 3, thin space, text is
    // copied as "3 text".
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    text.replace(QChar(0x2009), QLatin1Char(' '));
    return text;
}

QList<int> build(QTextDocument *document, const Input &input)
{
    if (!document)
        return {};
    Builder builder(document, input);
    // With the largest possible limit a single `next` takes in every item, so the whole build is
    // one edit.
    builder.next(std::numeric_limits<qsizetype>::max());
    return builder.firstBlocks();
}

// Keeps the input next to the builder that refers to it. It lives on the heap and is not moved, so
// the reference stays valid between the parts.
struct PartBuild::Private
{
    explicit Private(QTextDocument *document, Input &&given)
        : input(std::move(given)), builder(document, input)
    {
    }

    // Has to be declared before `builder`: members are initialised in this order, and the
    // builder's reference must bind to an input that already exists.
    Input input;
    Builder builder;
};

// Takes over the input but does not touch the document, which keeps its old text until the first
// `next`. The document must exist for as long as parts are added.
PartBuild::PartBuild(QTextDocument *document, Input input)
    : d(std::make_unique<Private>(document, std::move(input)))
{
}

// Defined here because destroying the `unique_ptr` needs the full definition of `Private`.
PartBuild::~PartBuild() = default;

bool PartBuild::next(qsizetype characters)
{
    return d->builder.next(characters);
}

bool PartBuild::finished() const
{
    return d->builder.finished();
}

// Refers to the live list, which grows with each later `next`; a caller that wants a fixed state
// has to copy it.
const QList<int> &PartBuild::firstBlocks() const
{
    return d->builder.firstBlocks();
}

} // namespace VerseDocument
