#pragma once

#include "features/alkitab/data/ScriptureRecords.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;

/// Lays a chapter out in a text document as one flow: paragraphs under
/// their headings, or one block per verse in list mode. Verse numbers are
/// raised, highlights paint the verse's background, a selected verse is
/// marked for a dashed underline (`selectionUnderlines`; the scene graph's
/// text draws solid underlines only), and each tappable part carries a link
/// ("verse:<n>" for the text, "xref:<n>" for the cross-reference marker).
/// Texts are inserted as plain text: nothing in a verse or heading is ever
/// read as markup.
///
/// Every block records, as its user state, the index of the item it
/// belongs to (a verse in list mode, a paragraph otherwise).
namespace VerseDocument {

struct Style
{
    QString fontFamily;
    double fontSize = 16;
    QColor fontColor;
    QString numberFamily;
    QString iconFamily;
    QColor markerColor;
    QColor markerFill;
    /// Chapter headings: family and colour.
    QString headingFamily;
    QColor headingColor;
    /// The line under a selected verse; when invalid, the text's own colour.
    QColor selectionColor;
};

struct Input
{
    QList<ScriptureVerse> verses;
    bool listMode = false;
    QSet<QString> selected;
    /// The highlight colour of a verse of the chapter shown, if any.
    std::function<std::optional<QColor>(const QString &verse)> highlight;
    /// For a flow across chapters, where a number alone does not name a
    /// verse: when set, these decide in place of `selected` and `highlight`.
    std::function<bool(const ScriptureVerse &)> isSelected;
    std::function<std::optional<QColor>(const ScriptureVerse &)> highlightOf;
    /// When set, every change of book or chapter (and the first verse) is
    /// headed by this text; such a heading block is no item's tap target
    /// (its user state is -1) but starts its item.
    std::function<QString(const ScriptureVerse &)> chapterHeading;
    /// Whether cross-reference markers are drawn.
    bool showReferences = true;
    /// Over a highlight the text is white or near-black by the fill alone
    /// (otherwise the font colour stays where it reads well enough).
    bool fillDecidesTextColor = false;
    Style style;
};

/// The link of a verse's text and of its cross-reference marker.
QString verseLink(const QString &verse);
QString referenceLink(const QString &verse);

/// Replaces the document's content. Returns, per item, the number of its
/// first block.
QList<int> build(QTextDocument *document, const Input &input);

/// The same build in parts, for a long chapter whose first lines should be
/// drawn at once: the first `next` replaces the content with the first
/// items, each later one appends the items that follow, each part in one
/// edit. Between the parts the document holds the first items, whole and
/// in order. Nothing else may change the document while a build is under
/// way.
class PartBuild
{
public:
    PartBuild(QTextDocument *document, Input input);
    ~PartBuild();
    PartBuild(const PartBuild &) = delete;
    PartBuild &operator=(const PartBuild &) = delete;

    /// Adds items until about `characters` of verse text came in (at least
    /// one item). Returns whether every item is in.
    bool next(qsizetype characters);
    bool finished() const;
    /// Per item laid out so far, the number of its first block.
    const QList<int> &firstBlocks() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// One dashed underline under a run of selected text, in document
/// coordinates: from `x` for `width` along the line at `y`.
struct Underline
{
    double x = 0;
    double y = 0;
    double width = 0;
    QColor color;
};

/// The underlines of the selected verses' text, one per line of text they
/// cover; lays the document out if it is not yet.
QList<Underline> selectionUnderlines(const QTextDocument *document);
/// The same, each as a map of "x", "y", "width" and "color", as the views
/// draw them.
QVariantList selectionUnderlineMaps(const QTextDocument *document);

/// The text from `start` to `end` as a reader copies it: cross-reference
/// markers (drawn as an icon word) left out, line and paragraph breaks as
/// "\n".
QString copiedText(const QTextDocument *document, int start, int end);

} // namespace VerseDocument
