#pragma once

#include "features/alkitab/data/ArchiveRecords.h"
#include "features/alkitab/data/ScriptureRecords.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct AlkitabState;

/// A run of verses shown as one paragraph, under an optional heading.
struct ParagraphBlock
{
    /// Trimmed; never empty when present.
    std::optional<QString> title;
    /// In chapter order; never empty.
    QList<ScriptureVerse> verses;
    /// The heading of the chapter this block opens, when it opens one and
    /// chapter headings are asked for.
    std::optional<QString> chapterHeading = std::nullopt;

    bool operator==(const ParagraphBlock &) const = default;
};

/// Whether `verse` opens a chapter: there is no verse before it, or that
/// one lies in another book or chapter.
bool startsNewChapter(const ScriptureVerse &verse, const ScriptureVerse *previous);

/// "<book name> <chapter>", the book named by `bookNames` or else by the
/// verse's abbreviation, trimmed.
QString chapterHeadingFor(const ScriptureVerse &verse, const QHash<int, QString> &bookNames);

/// Cuts verses into paragraphs: a change of book or chapter and a heading
/// always start a new block (a heading labels it); the new-paragraph flag
/// starts one without a heading, except on a chapter's first verse. With
/// `headingFor`, the first block of each chapter carries its heading.
QList<ParagraphBlock> groupParagraphs(const QList<ScriptureVerse> &verses,
                                      const std::function<QString(const ScriptureVerse &)> &headingFor = {});

/// What the reader writes about verse selections, highlights and the scroll
/// position, apart from any view.
namespace ReaderText {

/// The 16 highlight colours, in the order the palette offers them.
const QList<QRgb> &highlightPalette();
/// How a highlight colour is stored: the 32-bit ARGB value in decimal.
QString storedColor(QRgb color);

/// Whether a reading mode text selects the list (anything else is paragraphs).
bool isListMode(const QString &readingMode);

/// The widest text column that still reads comfortably, in font sizes
/// (about 70 characters a line).
constexpr double readingColumnEms = 40;
/// The space left and right of the verse text in a view `width` wide: at
/// least 20, and in a wide view as much as centres a column of
/// `readingColumnEms` font sizes.
double textSideSpace(double width, double fontSize);

/// Where a turn of the mouse wheel (or a swipe on a touchpad) takes a
/// text scrolled to `contentY`: `pixelDelta` when the device gives one,
/// else three lines of `lineHeight` per notch of `angleDelta` (120);
/// on a whole pixel, within 0 and `contentHeight - viewHeight`.
double wheelScrolled(double contentY, double contentHeight, double viewHeight, double lineHeight, double angleDelta,
                     double pixelDelta);

/// Verse numbers in ascending numeric order.
QStringList sortedVerses(const QStringList &verses);
/// "1-3,5" for 5, 1, 3, 2: runs of consecutive numbers.
QString verseRuns(const QStringList &verses);
/// "Kejadian 3:1-3,5"; empty for an empty selection.
QString reference(const AlkitabState &state, const QStringList &selection);
/// The selected verses' texts, trimmed and joined by spaces, then
/// "(<VERSION> <abbr> <chapter>:<runs>)"; empty for an empty selection.
QString shareText(const AlkitabState &state, const QStringList &selection);
/// One line per selected verse in chapter order: "<number>. <text>".
QString quoteText(const AlkitabState &state, const QStringList &selection);

/// The colour of the first highlight of that chapter holding the verse;
/// none when there is none or its colour text is not an integer.
std::optional<QColor> highlightColor(const QList<UserHighlight> &highlights, int bookId, const QString &chapter,
                                     const QString &verse);
/// The verse text colour over a highlight: the font colour when it reaches
/// 4.5:1 on the fill, otherwise white or near-black by the fill.
QColor textColorOn(const QColor &fontColor, const std::optional<QColor> &highlight);

/// Leading whitespace and the rest of a verse text.
std::pair<QString, QString> splitLeadingWhitespace(const QString &text);

/// The item of a reading mode's list that holds the verse (its index in
/// list mode, its paragraph's index otherwise); -1 when none does.
int itemIndexForVerse(const QList<ScriptureVerse> &verses, const QString &readingMode, const QString &verse);
/// The item of the new mode that shows the first verse of the old mode's
/// item `anchor`; 0 when there is none.
int convertAnchor(const QList<ScriptureVerse> &verses, int anchor, const QString &fromMode, const QString &toMode);

} // namespace ReaderText
