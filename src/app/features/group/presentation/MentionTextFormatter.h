#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

/// Writes a chat line's text into a text item's document, run by run
/// (`chat_view::mentionRuns`): mentions bold in `mentionColor`, search hits
/// on a yellow fill in dark text. Every run goes in as plain text, so
/// nothing a member typed is ever read as markup. Runs without a mark keep
/// the text item's own font and colour.
class MentionTextFormatter : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QStringList mentionNames READ mentionNames WRITE setMentionNames NOTIFY mentionNamesChanged)
    Q_PROPERTY(QString highlight READ highlight WRITE setHighlight NOTIFY highlightChanged)
    Q_PROPERTY(QColor mentionColor READ mentionColor WRITE setMentionColor NOTIFY mentionColorChanged)
    /// Whether the text shows any mention or search hit.
    Q_PROPERTY(bool marked READ marked NOTIFY marksChanged)
    /// The text item's font; a change lays the text out again for `naturalWidth`.
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    /// The width the marked text takes unwrapped, whatever width its item
    /// is given: what a bubble sizes itself by.
    Q_PROPERTY(qreal naturalWidth READ naturalWidth NOTIFY naturalWidthChanged)
public:
    explicit MentionTextFormatter(QObject *parent = nullptr);

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QString content() const { return m_content; }
    void setContent(const QString &content);
    QStringList mentionNames() const { return m_mentionNames; }
    void setMentionNames(const QStringList &names);
    QString highlight() const { return m_highlight; }
    void setHighlight(const QString &highlight);
    QColor mentionColor() const { return m_mentionColor; }
    void setMentionColor(const QColor &color);
    bool marked() const { return m_marked; }
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    qreal naturalWidth() const { return m_naturalWidth; }

    void classBegin() override { m_building = true; }
    /// The text is laid out once, with every property in place.
    void componentComplete() override;

Q_SIGNALS:
    void documentChanged();
    void contentChanged();
    void mentionNamesChanged();
    void highlightChanged();
    void mentionColorChanged();
    void marksChanged();
    void fontChanged();
    void naturalWidthChanged();

private:
    void rebuild();
    void measure();

    QPointer<QQuickTextDocument> m_document;
    QString m_content;
    QStringList m_mentionNames;
    QString m_highlight;
    QColor m_mentionColor;
    bool m_marked = false;
    QFont m_font;
    qreal m_naturalWidth = 0;
    bool m_building = false;
};
