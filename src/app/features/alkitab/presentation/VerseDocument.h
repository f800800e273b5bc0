#pragma once

#include "features/alkitab/data/ScriptureRecords.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QTextDocument;

/// Lays a chapter out in a text document as one flow: paragraphs under
/// their headings, or one block per verse in list mode. Verse numbers are
/// raised, highlights paint the verse's background, a selected verse is
/// underlined, and each tappable part carries a link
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
};

struct Input
{
    QList<ScriptureVerse> verses;
    bool listMode = false;
    QSet<QString> selected;
    /// The highlight colour of a verse of the chapter shown, if any.
    std::function<std::optional<QColor>(const QString &verse)> highlight;
    Style style;
};

/// The link of a verse's text and of its cross-reference marker.
QString verseLink(const QString &verse);
QString referenceLink(const QString &verse);

/// Replaces the document's content. Returns, per item, the number of its
/// first block.
QList<int> build(QTextDocument *document, const Input &input);

} // namespace VerseDocument
