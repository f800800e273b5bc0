/*
 * Turns a flat list of verses into paragraph blocks, and derives texts, colours and scroll
 * positions for the reader. Both itemIndexForVerse and convertAnchor count paragraphs with
 * groupParagraphs, so their block numbers agree. Verse numbers travel as texts, and sortedVerses
 * puts them in numeric order before they are written as runs or shared.
 */
#include "ReaderText.h"

#include "core/theme/StatusColors.h"
#include "features/alkitab/presentation/providers/AlkitabState.h"
#include "features/alkitab/presentation/providers/ReaderSettings.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

bool startsNewChapter(const ScriptureVerse &verse, const ScriptureVerse *previous)
{
    return !previous || previous->scriptureBookId != verse.scriptureBookId || previous->chapter != verse.chapter;
}

QString chapterHeadingFor(const ScriptureVerse &verse, const QHash<int, QString> &bookNames)
{
    const auto name = bookNames.constFind(verse.scriptureBookId);
    // A book missing from the map is named by the verse's abbreviation.
    const QString book = name != bookNames.cend() ? *name : verse.abbr;
    return (book + QLatin1Char(' ') + verse.chapter).trimmed();
}

QList<ParagraphBlock> groupParagraphs(const QList<ScriptureVerse> &verses,
                                      const std::function<QString(const ScriptureVerse &)> &headingFor)
{
    QList<ParagraphBlock> blocks;
    QList<ScriptureVerse> run;
    std::optional<QString> title;
    std::optional<QString> chapterHeading;
    // Closes the current run under the title set when it began. The chapter heading is cleared so
    // that only the chapter's first block carries it; the title needs no reset, since each new
    // block assigns its own.
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        blocks.append(ParagraphBlock { title, run, chapterHeading });
        run.clear();
        chapterHeading.reset();
    };
    const ScriptureVerse *previous = nullptr;
    for (const ScriptureVerse &verse : verses) {
        const bool newChapter = startsNewChapter(verse, previous);
        const QString heading = verse.title.value_or(QString()).trimmed();
        const bool hasHeading = !heading.isEmpty();
        // Of four verses in one chapter, with a heading on the third and the flag on the fourth,
        // this makes the blocks 1-2, 3 and 4. The flush must come before the new title is set, or
        // the finished block would take the next one's heading.
        if (newChapter || hasHeading || (verse.isNewParagraph && !run.isEmpty())) {
            flush();
            title = hasHeading ? std::optional<QString>(heading) : std::nullopt;
            if (newChapter && headingFor)
                chapterHeading = headingFor(verse);
        }
        run.append(verse);
        previous = &verse;
    }
    // No boundary follows the last verse, so its run is closed here.
    flush();
    return blocks;
}

namespace ReaderText {

const QList<QRgb> &highlightPalette()
{
    static const QList<QRgb> palette {
        0xFFFFB3BA, 0xFFFFDFBA, 0xFFFFF9C4, 0xFFBAFFC9, 0xFFBAE1FF, 0xFFD5AAFF, 0xFFE8AEFF, 0xFFFFC5A8,
        0xFFC1F7F6, 0xFFD7FFC4, 0xFFE3E4FF, 0xFFFFE5EC, 0xFFF0E6EF, 0xFFDEE2E6, 0xFFF5E1D3, 0xFFEAE8FF,
    };
    return palette;
}

QString storedColor(QRgb color)
{
    // The unsigned cast keeps the value positive: 0xFFFFB3BA becomes "4294947770", which
    // highlightColor reads back.
    return QString::number(quint32(color));
}

bool isListMode(const QString &readingMode)
{
    return readingMode == ReaderSettings::listMode;
}

double wheelScrolled(double contentY, double contentHeight, double viewHeight, double lineHeight, double angleDelta,
                     double pixelDelta)
{
    constexpr double linesPerNotch = 3;
    // One notch of 120 at a line height of 20 gives a step of 60. A positive delta lowers
    // contentY, so 100 becomes 40.
    const double step = pixelDelta != 0 ? pixelDelta : angleDelta / 120 * linesPerNotch * lineHeight;
    // On whole pixels, where the text is drawn sharp.
    return std::clamp(std::round(contentY - step), 0.0, std::max(0.0, contentHeight - viewHeight));
}

double textSideSpace(double width, double fontSize)
{
    constexpr double least = 20;
    // Font size 16 gives a column of 640: a width of 1000 leaves 180 on each side, while a width
    // of 600 falls back to 20.
    const double column = readingColumnEms * std::max(1.0, fontSize);
    return std::max(least, (width - column) / 2);
}

QStringList sortedVerses(const QStringList &verses)
{
    QStringList sorted = verses;
    // Comparing as numbers puts "10" after "9". Text that is not a number counts as 0 and comes
    // first, and equal numbers keep their given order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
    return sorted;
}

QString verseRuns(const QStringList &verses)
{
    const QStringList sorted = sortedVerses(verses);
    QStringList runs;
    qsizetype i = 0;
    while (i < sorted.size()) {
        qsizetype j = i;
        // For 5, 1, 3, 2 the sorted list is 1, 2, 3, 5: j moves from 1 to 3 and stops at the jump
        // to 5, giving "1-3", then "5" stands alone.
        while (j + 1 < sorted.size() && sorted[j + 1].toLongLong() == sorted[j].toLongLong() + 1)
            ++j;
        runs.append(j == i ? QString::number(sorted[i].toLongLong())
                           : QString::number(sorted[i].toLongLong()) + QLatin1Char('-')
                                   + QString::number(sorted[j].toLongLong()));
        i = j + 1;
    }
    return runs.join(QLatin1Char(','));
}

QString reference(const AlkitabState &state, const QStringList &selection)
{
    if (selection.isEmpty())
        return QString();
    const QString book = state.selectedBook ? state.selectedBook->name : QString();
    return book + QLatin1Char(' ') + state.selectedChapter.value_or(QString()) + QLatin1Char(':')
            + verseRuns(selection);
}

QString shareText(const AlkitabState &state, const QStringList &selection)
{
    if (selection.isEmpty())
        return QString();
    QStringList texts;
    for (const QString &number : sortedVerses(selection)) {
        const qlonglong wanted = number.toLongLong();
        const auto verse = std::find_if(state.verses.cbegin(), state.verses.cend(),
                                        [&](const ScriptureVerse &v) { return v.verse.toLongLong() == wanted; });
        // A number without a loaded verse or text adds nothing to the joined text, though the runs
        // at the end still list it.
        if (verse == state.verses.cend() || verse->text.isEmpty())
            continue;
        texts.append(verse->text.trimmed());
    }
    const QString version
            = state.selectedType ? state.selectedType->name.toUpper() : QStringLiteral("TB");
    const QString abbr = state.selectedBook ? state.selectedBook->abbr : QString();
    return texts.join(QLatin1Char(' ')) + QStringLiteral(" (") + version + QLatin1Char(' ') + abbr
            + QLatin1Char(' ') + state.selectedChapter.value_or(QString()) + QLatin1Char(':')
            + verseRuns(selection) + QLatin1Char(')');
}

QString quoteText(const AlkitabState &state, const QStringList &selection)
{
    const QStringList sorted = sortedVerses(selection);
    QStringList lines;
    // Walking the chapter instead of the selection gives the lines in the order of state.verses.
    // The number is matched as exact text here.
    for (const ScriptureVerse &verse : state.verses) {
        if (sorted.contains(verse.verse))
            lines.append(verse.verse + QStringLiteral(". ") + verse.text.trimmed());
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QColor> highlightColor(const QList<UserHighlight> &highlights, int bookId, const QString &chapter,
                                     const QString &verse)
{
    for (const UserHighlight &highlight : highlights) {
        if (highlight.bookId != bookId || highlight.chapter != chapter || !highlight.verses.contains(verse))
            continue;
        bool ok = false;
        const qlonglong value = highlight.color.trimmed().toLongLong(&ok);
        // The first matching highlight decides: if its colour is unreadable, later ones are not
        // tried.
        if (!ok)
            return std::nullopt;
        // Cutting to 32 bits makes the signed form -19526 and the unsigned 4294947770 the same
        // colour.
        return QColor::fromRgba(QRgb(quint32(value)));
    }
    return std::nullopt;
}

QColor textColorOn(const QColor &fontColor, const std::optional<QColor> &highlight)
{
    if (!highlight)
        return fontColor;
    // The reader's own font colour is kept wherever it has enough contrast, and only replaced on
    // fills where it would be hard to read.
    if (StatusColors::contrastRatio(fontColor, *highlight) >= 4.5)
        return fontColor;
    return StatusColors::onFill(*highlight);
}

std::pair<QString, QString> splitLeadingWhitespace(const QString &text)
{
    // The pattern also matches zero characters, so text without leading space gives an empty first
    // part, and the two parts joined are always the original.
    static const QRegularExpression leading(QStringLiteral("^(\\s*)"));
    const QRegularExpressionMatch match = leading.match(text);
    const qsizetype length = match.hasMatch() ? match.capturedLength(1) : 0;
    return { text.left(length), text.mid(length) };
}

int itemIndexForVerse(const QList<ScriptureVerse> &verses, const QString &readingMode, const QString &verse)
{
    if (isListMode(readingMode)) {
        for (qsizetype i = 0; i < verses.size(); ++i) {
            if (verses[i].verse == verse)
                return int(i);
        }
        return -1;
    }
    // Chapter headings do not affect where blocks begin, so grouping without headingFor yields the
    // same indexes as grouping with it.
    const QList<ParagraphBlock> blocks = groupParagraphs(verses);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        for (const ScriptureVerse &v : blocks[i].verses) {
            if (v.verse == verse)
                return int(i);
        }
    }
    return -1;
}

int convertAnchor(const QList<ScriptureVerse> &verses, int anchor, const QString &fromMode, const QString &toMode)
{
    // This must come first: with no verses the upper clamp bound below would be -1, under the
    // lower bound of 0.
    if (verses.isEmpty())
        return 0;
    // The verse number is the link between the modes. With blocks 1-2 and 3-5, paragraph item 1
    // leads to verse 3 and list item 2; list item 3 is verse 4 and leads back to paragraph item 1.
    // An anchor past the end is clamped to the last item.
    QString anchorVerse;
    if (isListMode(fromMode)) {
        anchorVerse = verses[std::clamp<qsizetype>(anchor, 0, verses.size() - 1)].verse;
    } else {
        const QList<ParagraphBlock> blocks = groupParagraphs(verses);
        if (blocks.isEmpty())
            return 0;
        anchorVerse = blocks[std::clamp<qsizetype>(anchor, 0, blocks.size() - 1)].verses.first().verse;
    }
    // A verse that is not found gives -1, which becomes the first item.
    return std::max(0, itemIndexForVerse(verses, toMode, anchorVerse));
}

} // namespace ReaderText
