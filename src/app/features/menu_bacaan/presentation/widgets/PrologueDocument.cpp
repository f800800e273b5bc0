/*
 * Shows stored prologue HTML as styled text in a QTextDocument. Each setter that sees a real
 * change, and each attach, ends in the same rebuild, which does nothing until a document is
 * attached, so the HTML, the surface colour and the document may arrive in any order. The layout
 * itself works on the plain text and the per-character styles that PrologueFormat::forDisplay
 * returns, never on the markup.
 */
#include "PrologueDocument.h"

#include "HtmlTextEditingController.h"
#include "core/theme/ReadableHtmlStyles.h"

#include <QQuickTextDocument>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

PrologueDocument::PrologueDocument(QObject *parent)
    : QObject(parent)
{
}

void PrologueDocument::setHtml(const QString &html)
{
    if (html == m_html)
        return;
    m_html = html;
    rebuild();
    Q_EMIT htmlChanged();
}

void PrologueDocument::setSurfaceColor(const QColor &color)
{
    if (color == m_surface)
        return;
    m_surface = color;
    rebuild();
    Q_EMIT surfaceColorChanged();
}

QString PrologueDocument::plainText() const
{
    return PrologueFormat::forDisplay(m_html).text;
}

void PrologueDocument::attachDocument(QQuickTextDocument *document)
{
    // Passing null detaches. The QPointer also clears itself when the document is destroyed, so a
    // later rebuild skips it instead of writing to freed memory.
    m_document = document ? document->textDocument() : nullptr;
    rebuild();
}

void PrologueDocument::rebuild()
{
    if (m_document)
        build(m_document, m_html, m_surface);
}

void PrologueDocument::build(QTextDocument *document, const QString &html, const QColor &surface)
{
    if (!document)
        return;
    const StyledText shown = PrologueFormat::forDisplay(html);
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    // One edit: the document is laid out once, not again after every run
    // (which made a long paragraph of many runs take quadratic time).
    cursor.beginEditBlock();
    // Without a valid surface colour, text colours are judged for readability against white.
    const QColor ground = surface.isValid() ? surface : QColor(Qt::white);
    qsizetype i = 0;
    // Each pass inserts one run of equal style, which needs one style entry per character. For
    // "abc" styled bold, bold, plain, the first pass inserts "ab" and the second "c".
    while (i < shown.text.size()) {
        const CharStyle style = shown.styles[i];
        qsizetype end = i + 1;
        while (end < shown.text.size() && shown.styles[end] == style)
            ++end;
        QTextCharFormat format;
        format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(style.italic);
        format.setFontUnderline(style.underline);
        if (style.color)
            format.setForeground(ReadableHtmlStyles::readableTextColor(QColor::fromRgb(*style.color), ground));
        // Line breaks stay inside one paragraph, as a line-break tag would.
        QString text = shown.text.mid(i, end - i);
        text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
        cursor.insertText(text, format);
        i = end;
    }
    // Lines 1.6 times the font's height apart, as the reader's verses.
    QTextBlockFormat spacing;
    spacing.setLineHeight(160, QTextBlockFormat::ProportionalHeight);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(spacing);
    cursor.endEditBlock();
}
