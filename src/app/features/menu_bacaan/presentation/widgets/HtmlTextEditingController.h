#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickTextDocument;
class QTextDocument;

/// The look of one character of a prologue: bold, italic, underline and an
/// optional opaque colour (none is the field's own text colour).
struct CharStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<QRgb> color;

    CharStyle clone() const { return *this; }
    bool isPlain() const { return !bold && !italic && !underline && !color; }
    bool operator==(const CharStyle &) const = default;
};

/// A text with one style per UTF-16 code unit.
struct StyledText
{
    QString text;
    QList<CharStyle> styles;
};

/// The stored form of prologues and introduction texts: "<b>", "<i>", "<u>"
/// and `<span style="color:#RRGGBB">`, nested in that order, "\n" for a line
/// break, and "&lt;" for a typed "<" so that it never turns into a tag.
namespace PrologueFormat {

/// Reads a stored string leniently: also "strong" and "em", tag names in
/// any case, a span colour with or without "#", a line-break tag and the end
/// of a paragraph or division as a line break (the last paragraph's end
/// adds none), other tags dropped (their text stays). Of the entities only
/// "&lt;" is read (back into "<"); others stay as they are. Time and memory
/// grow linearly with the string's length.
StyledText parse(const QString &html);
/// Writes a styled text; a style list shorter than the text counts the rest
/// as plain.
QString write(const QString &text, const QList<CharStyle> &styles);
/// What a reader of the prologue is shown: the same reading, where the
/// common entities are read as the characters they name, what a script or
/// style element holds is dropped, and no line break ends the text.
/// Nothing else of the markup survives.
StyledText forDisplay(const QString &html);

} // namespace PrologueFormat

/// The model of a text field in which a prologue is written with
/// formatting: the plain text, one `CharStyle` per code unit beside it, the
/// field's selection, the toggles and the colour that act on the selection,
/// and the conversion from and to the stored form. Bound to a field's
/// document, it keeps the styles in step with typing and draws them.
class HtmlTextEditingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The stored form: reading gives the current text written out; writing
    /// starts over with the text and styles of the given string.
    Q_PROPERTY(QString html READ toHtml WRITE setHtml NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY changed)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY changed)
    /// The surface the field is drawn on: stored colours are drawn readable on it.
    Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY surfaceColorChanged)
public:
    /// One stretch of equal styles, as the field draws it.
    struct Run
    {
        int start = 0;
        int length = 0;
        CharStyle style;
        bool operator==(const Run &) const = default;
    };

    explicit HtmlTextEditingController(QObject *parent = nullptr);
    explicit HtmlTextEditingController(const QString &html, QObject *parent = nullptr);
    ~HtmlTextEditingController() override;

    static StyledText parseHtml(const QString &html) { return PrologueFormat::parse(html); }
    Q_INVOKABLE QString toHtml() const;
    void setHtml(const QString &html);

    QString text() const { return m_text; }
    const QList<CharStyle> &styles() const { return m_styles; }
    int selectionStart() const { return m_selectionStart; }
    int selectionEnd() const { return m_selectionEnd; }
    QColor surfaceColor() const { return m_surface; }
    void setSurfaceColor(const QColor &color);

    /// The field's text and selection after an edit (the caret stands after
    /// typed text); the styles follow the change.
    Q_INVOKABLE void setValue(const QString &text, int selectionStart, int selectionEnd);
    /// The field's selection moved (both negative: none).
    Q_INVOKABLE void setSelection(int start, int end);

    Q_INVOKABLE void toggleBold();
    Q_INVOKABLE void toggleItalic();
    Q_INVOKABLE void toggleUnderline();
    /// A colour, or null/undefined to clear it, for the selection.
    Q_INVOKABLE void changeColor(const QVariant &color);
    void changeColor(std::optional<QRgb> color);

    /// Maximal stretches of equal styles, in text order.
    QList<Run> runs() const;

    /// Binds a field's document: it takes the controller's text, its edits
    /// reach the controller, and the styles are drawn in it. The document's
    /// own undo is switched off, as it would undo the drawing too.
    Q_INVOKABLE void attachDocument(QQuickTextDocument *document);

Q_SIGNALS:
    void changed();
    void surfaceColorChanged();

private:
    enum class Flag { Bold, Italic, Underline };
    void toggle(Flag flag);
    bool hasSelection() const;
    void onTextChanged();
    void onDocumentChange(int position, int removed, int added);
    void draw();

    QString m_text;
    QString m_lastText;
    QList<CharStyle> m_styles;
    int m_selectionStart = -1;
    int m_selectionEnd = -1;
    QColor m_surface;
    QPointer<QTextDocument> m_document;
    bool m_drawing = false;
    bool m_drawPending = false;
};
