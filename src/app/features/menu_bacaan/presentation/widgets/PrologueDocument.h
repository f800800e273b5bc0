#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickTextDocument;
class QTextDocument;

/// Lays a stored prologue out in a text element's document for reading:
/// only bold, italic, underline, colour and line breaks come through;
/// every character is inserted as text, so no image, link or other markup
/// can be drawn or fetched. Colours are drawn readable on the surface.
class PrologueDocument : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
    Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY surfaceColorChanged)
    /// The text as it is shown, without its formatting.
    Q_PROPERTY(QString plainText READ plainText NOTIFY htmlChanged)
public:
    explicit PrologueDocument(QObject *parent = nullptr);

    QString html() const { return m_html; }
    void setHtml(const QString &html);
    QColor surfaceColor() const { return m_surface; }
    void setSurfaceColor(const QColor &color);
    QString plainText() const;

    Q_INVOKABLE void attachDocument(QQuickTextDocument *document);
    /// Lays `html` out in `document` (tests and the element alike).
    static void build(QTextDocument *document, const QString &html, const QColor &surface);

Q_SIGNALS:
    void htmlChanged();
    void surfaceColorChanged();

private:
    void rebuild();

    QString m_html;
    QColor m_surface;
    QPointer<QTextDocument> m_document;
};
