/*
 * Keeps a text item's document in step with the content, mention names, highlight and colour by
 * rewriting it whole on each change. A setter stores its value, signals and calls rebuild(), which
 * splits the text into runs, writes them with their formats and ends in measure() for the natural
 * width. Between classBegin() and componentComplete() this work is held back, so QML's initial
 * assignments cost one layout.
 */
#include "MentionTextFormatter.h"

#include <memory>

#include "ChatViewRules.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

MentionTextFormatter::MentionTextFormatter(QObject *parent)
    : QObject(parent)
{
}

void MentionTextFormatter::setDocument(QQuickTextDocument *document)
{
    if (m_document == document)
        return;
    m_document = document;
    Q_EMIT documentChanged();
    rebuild();
}

void MentionTextFormatter::setContent(const QString &content)
{
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
    rebuild();
}

void MentionTextFormatter::setMentionNames(const QStringList &names)
{
    if (m_mentionNames == names)
        return;
    m_mentionNames = names;
    Q_EMIT mentionNamesChanged();
    rebuild();
}

void MentionTextFormatter::setHighlight(const QString &highlight)
{
    if (m_highlight == highlight)
        return;
    m_highlight = highlight;
    Q_EMIT highlightChanged();
    rebuild();
}

void MentionTextFormatter::setMentionColor(const QColor &color)
{
    if (m_mentionColor == color)
        return;
    m_mentionColor = color;
    Q_EMIT mentionColorChanged();
    rebuild();
}

void MentionTextFormatter::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    Q_EMIT fontChanged();
    // The font changes no run, so the width is taken again without rewriting the document.
    if (!m_building)
        measure();
}

void MentionTextFormatter::componentComplete()
{
    m_building = false;
    rebuild();
}

void MentionTextFormatter::rebuild()
{
    if (m_building)
        return;
    const QList<chat_view::MentionRun> runs = chat_view::mentionRuns(m_content, m_mentionNames, m_highlight);
    const bool marked = std::any_of(runs.cbegin(), runs.cend(),
                                    [](const chat_view::MentionRun &run) { return run.mention || run.hit; });
    // Settled before the document is looked at, so the flag is right even while no document is
    // set.
    if (marked != m_marked) {
        m_marked = marked;
        Q_EMIT marksChanged();
    }
    QTextDocument *document = m_document ? m_document->textDocument() : nullptr;
    if (!document)
        return;

    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const chat_view::MentionRun &run : runs) {
        QTextCharFormat format;
        if (run.mention) {
            format.setFontWeight(QFont::Bold);
            format.setForeground(m_mentionColor);
        }
        // Applied after the mention format: a run that is both stays bold, but takes the hit's
        // text colour.
        if (run.hit) {
            format.setBackground(QColor::fromRgba(chat_view::hitBackground));
            format.setForeground(QColor::fromRgba(chat_view::hitText));
        }
        // Plain text, line breaks included; never markup.
        cursor.insertText(run.text, format);
    }
    cursor.endEditBlock();
    measure();
}

void MentionTextFormatter::measure()
{
    QTextDocument *document = m_document ? m_document->textDocument() : nullptr;
    if (!document)
        return;
    // Laid out apart from the item, so the item's own width never feeds
    // back into the width the bubble gives it.
    const std::unique_ptr<QTextDocument> probe(document->clone());
    probe->setDefaultFont(document->defaultFont());
    // A width of -1 sets no limit, so idealWidth() gives the longest line unwrapped.
    probe->setTextWidth(-1);
    const qreal width = probe->idealWidth();
    // qFuzzyCompare() does not work against zero, hence the 1 added to both sides: 0 and 0 compare
    // as 1 and 1.
    if (!qFuzzyCompare(width + 1, m_naturalWidth + 1)) {
        m_naturalWidth = width;
        Q_EMIT naturalWidthChanged();
    }
}
