/*
 * Turns stored prologue markup into text with one style per code unit and back, and keeps the two
 * aligned while a field is edited. Edits arrive through setValue() or the bound document's
 * contentsChange; both store the new text and caret, then let onTextChanged() shift the styles,
 * and draw() paints the result into the document. m_styles must end each change as long as m_text,
 * since toggles, colours, runs and writing use the same positions for both. m_drawing marks the
 * controller's own writes to the document, so that they are not taken for edits by the user.
 */
#include "HtmlTextEditingController.h"

#include "core/theme/ReadableHtmlStyles.h"

#include <QHash>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace PrologueFormat {

namespace {

/// The characters that `entity` ("&" up to ";") names, and its length;
/// none when it names none of the common ones.
std::optional<std::pair<QString, qsizetype>> entityOf(QStringView entity)
{
    const qsizetype length = entity.size();
    // Drops the "&" and the ";": "&amp;" has length 5, so the three characters from index 1 are
    // taken, "amp". The lookup is case-sensitive.
    const QString name = entity.mid(1, length - 2).toString();
    static const QHash<QString, QString> named {
        { QStringLiteral("amp"), QStringLiteral("&") },   { QStringLiteral("lt"), QStringLiteral("<") },
        { QStringLiteral("gt"), QStringLiteral(">") },    { QStringLiteral("quot"), QStringLiteral("\"") },
        { QStringLiteral("apos"), QStringLiteral("'") },  { QStringLiteral("nbsp"), QString(QChar(0x00A0)) },
    };
    if (const auto it = named.constFind(name); it != named.cend())
        return std::make_pair(*it, length);
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
        // "&#x41;" gives the name "#x41", read from index 2 in base 16 as 0x41, "A"; "&#65;" is
        // read from index 1 in base 10 and gives the same.
        const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        // Control characters and what is no character at all stay as written.
        if (!ok || code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        const char32_t character = code;
        // A code above 0xFFFF becomes two code units. The length returned is that of the entity in
        // the source, which is what the caller must skip.
        return std::make_pair(QString::fromUcs4(&character, 1), length);
    }
    return std::nullopt;
}

/// One of the common entities at `position` of `html` (display only): the
/// characters it names and its length; none when there is none.
std::optional<std::pair<QString, qsizetype>> entityAt(const QString &html, qsizetype position)
{
    // Only the few characters an entity can span are looked at.
    const qsizetype end = QStringView(html).mid(position + 1, 10).indexOf(QLatin1Char(';'));
    if (end < 0)
        return std::nullopt;
    // The index counts from the character after "&", so two more cover the "&" and the ";": for
    // "&lt;" it is 2 and the entity is 4 long.
    return entityOf(QStringView(html).mid(position, end + 2));
}

// Reads the string in one pass from left to right. Tags change the current style and other
// characters are appended with it, so text and styles grow together. With `display` set, more
// entities are decoded and script and style contents are skipped.
StyledText read(const QString &html, bool display)
{
    // Needs six hex digits: a named colour or "#fff" does not match, and such a span keeps the
    // colour around it.
    static const QRegularExpression colourDeclaration(QStringLiteral("color\\s*:\\s*#?([0-9a-fA-F]{6})"));
    StyledText out;
    out.text.reserve(html.size());
    out.styles.reserve(html.size());
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Spans can nest, so their colours form a stack and each "</span>" returns to the one outside.
    // Bold, italic and underline are plain flags that the first closing tag clears.
    QList<std::optional<QRgb>> colours;
    CharStyle style;
    // Copies the flags and the top colour into the style that append() uses; it has to run after
    // each tag, before the next character is added.
    const auto restyle = [&] {
        style.bold = bold;
        style.italic = italic;
        style.underline = underline;
        style.color = colours.isEmpty() ? std::nullopt : colours.last();
    };
    // Line breaks that ended a paragraph or division and nothing has followed
    // yet: a text's last paragraph leaves no empty line below it.
    qsizetype closingBreaks = 0;
    const auto append = [&](QChar character) {
        out.text.append(character);
        out.styles.append(style);
        closingBreaks = 0;
    };
    const auto appendText = [&](const QString &text) {
        for (const QChar character : text)
            append(character);
    };
    const auto breakLine = [&](bool closing) {
        // append() resets the count, so the old value is saved first. Two closing tags in a row
        // thus count 2, while a "<br>" sets the count back to 0.
        const qsizetype before = closingBreaks;
        append(QLatin1Char('\n'));
        closingBreaks = closing ? before + 1 : 0;
    };

    // The first ">" at or after the position; -1 when there is none left.
    // Found once for every stretch of text, so that reading stays linear
    // however many "<" the text holds.
    qsizetype nextClose = html.indexOf(QLatin1Char('>'));
    qsizetype position = 0;
    while (position < html.size()) {
        const QChar character = html[position];
        if (character == QLatin1Char('<')) {
            // Searched again only when the last ">" found lies behind the position. Once the
            // search gives -1 it stays -1 and is not repeated for later "<" characters.
            if (nextClose >= 0 && nextClose <= position)
                nextClose = html.indexOf(QLatin1Char('>'), position + 1);
            const qsizetype close = nextClose;
            // Without a ">" ahead, the "<" opens no tag and falls through to be kept as ordinary
            // text.
            if (close >= 0) {
                const QString tag = html.mid(position + 1, close - position - 1).trimmed();
                position = close + 1;
                if (tag.startsWith(QLatin1Char('/'))) {
                    const QString name = tag.mid(1).toLower();
                    if (name == QLatin1String("b") || name == QLatin1String("strong"))
                        bold = false;
                    else if (name == QLatin1String("i") || name == QLatin1String("em"))
                        italic = false;
                    else if (name == QLatin1String("u"))
                        underline = false;
                    else if (name == QLatin1String("span") && !colours.isEmpty())
                        colours.removeLast();
                    else if (name == QLatin1String("p") || name == QLatin1String("div"))
                        breakLine(true);
                } else {
                    // The name ends at the first space, so attributes are cut off here; the span
                    // branch looks in the whole tag for its colour.
                    const QString name = tag.section(QLatin1Char(' '), 0, 0).toLower();
                    if (name == QLatin1String("b") || name == QLatin1String("strong")) {
                        bold = true;
                    } else if (name == QLatin1String("i") || name == QLatin1String("em")) {
                        italic = true;
                    } else if (name == QLatin1String("u")) {
                        underline = true;
                    } else if (name == QLatin1String("span")) {
                        // A span without a readable colour still pushes an entry, a copy of the
                        // one around it. Otherwise its "</span>" would remove the colour of the
                        // outer span.
                        const QRegularExpressionMatch match = colourDeclaration.match(tag);
                        // qRgb(0, 0, 0) supplies the opaque alpha: "1A2B3C" becomes 0xFF1A2B3C.
                        if (match.hasMatch())
                            colours.append(qRgb(0, 0, 0) | match.captured(1).toUInt(nullptr, 16));
                        else
                            colours.append(colours.isEmpty() ? std::nullopt : colours.last());
                    } else if (name == QLatin1String("br") || name == QLatin1String("br/")) {
                        breakLine(false);
                    } else if (display && (name == QLatin1String("script") || name == QLatin1String("style"))) {
                        // What a script or a style sheet holds is no text
                        // for a reader; unclosed, it runs to the end.
                        const qsizetype end = html.indexOf(QStringLiteral("</") + name, position, Qt::CaseInsensitive);
                        // The search goes on from the closing tag to its ">", so that the tag
                        // itself is skipped as well.
                        const qsizetype after = end < 0 ? -1 : html.indexOf(QLatin1Char('>'), end);
                        position = after < 0 ? html.size() : after + 1;
                    }
                }
                restyle();
                continue;
            }
        } else if (character == QLatin1Char('&')) {
            if (display) {
                if (const auto entity = entityAt(html, position)) {
                    appendText(entity->first);
                    position += entity->second;
                    continue;
                }
            } else if (QStringView(html).mid(position, 4) == QLatin1String("&lt;")) {
                // The counterpart of the escape in write(). The character is appended directly and
                // so is not examined as the start of a tag.
                append(QLatin1Char('<'));
                position += 4;
                continue;
            }
        }
        append(character);
        ++position;
    }
    if (display) {
        // Paragraph ends leave no empty line below the text.
        while (out.text.endsWith(QLatin1Char('\n'))) {
            // Text and styles are shortened together to keep one style per code unit. Here breaks
            // from "<br>" or a plain "\n" go too, unlike in the stored reading below.
            out.text.chop(1);
            out.styles.removeLast();
        }
    } else {
        // "<p>a</p><p>b</p>" is read as "a\nb\n" with a count of 1, so "a\nb" remains. In
        // "a<br></p>" the count is also 1, and the break from "<br>" stays.
        out.text.chop(closingBreaks);
        out.styles.resize(out.text.size());
    }
    return out;
}

// Closes in the reverse order of open(), so that the tags nest properly; a change to one order
// must be made in the other.
void close(QString &out, const CharStyle &style)
{
    if (style.color)
        out += QStringLiteral("</span>");
    if (style.underline)
        out += QStringLiteral("</u>");
    if (style.italic)
        out += QStringLiteral("</i>");
    if (style.bold)
        out += QStringLiteral("</b>");
}

void open(QString &out, const CharStyle &style)
{
    if (style.bold)
        out += QStringLiteral("<b>");
    if (style.italic)
        out += QStringLiteral("<i>");
    if (style.underline)
        out += QStringLiteral("<u>");
    if (style.color) {
        // The alpha is masked off and the rest padded to six digits: 0xFF00AB12 is written as
        // "00AB12". Without the padding the reader's pattern would not match it.
        out += QStringLiteral("<span style=\"color:#")
                + QStringLiteral("%1").arg(*style.color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper()
                + QStringLiteral("\">");
    }
}

} // namespace

StyledText parse(const QString &html)
{
    return read(html, false);
}

StyledText forDisplay(const QString &html)
{
    return read(html, true);
}

QString write(const QString &text, const QList<CharStyle> &styles)
{
    if (text.isEmpty())
        return QString();
    QString out;
    CharStyle state;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const CharStyle style = i < styles.size() ? styles[i] : CharStyle();
        // All tags are closed and reopened at a style change, even those both styles share: a bold
        // "a" followed by a bold italic "b" gives "<b>a</b><b><i>b</i></b>".
        if (!(style == state)) {
            close(out, state);
            open(out, style);
            state = style;
        }
        // A typed "<" must not open a tag when the text is read again.
        if (text[i] == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else
            out += text[i];
    }
    // Closes the tags of the last stretch; for a plain ending this adds nothing.
    close(out, state);
    return out;
}

} // namespace PrologueFormat

namespace {

/// The document's text with a line break as "\n", as the field shows it:
/// a no-break space stays one.
QString documentText(const QTextDocument *document)
{
    // toPlainText() would turn no-break spaces into ordinary ones. Each replacement below is one
    // character for one, so offsets in the result remain document positions, on which draw()
    // relies.
    QString text = document->toRawText();
    for (QChar &character : text) {
        switch (character.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // the start and end of a frame
        case 0xFDD1:
            character = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace

HtmlTextEditingController::HtmlTextEditingController(QObject *parent)
    : HtmlTextEditingController(QString(), parent)
{
}

HtmlTextEditingController::HtmlTextEditingController(const QString &html, QObject *parent)
    : QObject(parent)
{
    if (!html.isEmpty()) {
        StyledText parsed = PrologueFormat::parse(html);
        m_text = parsed.text;
        m_styles = parsed.styles;
    }
    // Equal texts mean that the styles are up to date; onTextChanged() measures the next edit
    // against this copy.
    m_lastText = m_text;
}

HtmlTextEditingController::~HtmlTextEditingController() = default;

QString HtmlTextEditingController::toHtml() const
{
    return PrologueFormat::write(m_text, m_styles);
}

void HtmlTextEditingController::setHtml(const QString &html)
{
    StyledText parsed = PrologueFormat::parse(html);
    m_text = parsed.text;
    m_styles = parsed.styles;
    // The styles were replaced along with the text, so there is no edit left for onTextChanged()
    // to work out.
    m_lastText = m_text;
    m_selectionStart = -1;
    m_selectionEnd = -1;
    if (m_document) {
        // setPlainText() makes the document report a change, which onDocumentChange() must ignore.
        m_drawing = true;
        m_document->setPlainText(m_text);
        m_drawing = false;
    }
    draw();
    Q_EMIT changed();
}

void HtmlTextEditingController::setSurfaceColor(const QColor &color)
{
    if (color == m_surface)
        return;
    m_surface = color;
    // The colours drawn depend on the surface, so the text is drawn again although no style has
    // changed.
    draw();
    Q_EMIT surfaceColorChanged();
}

void HtmlTextEditingController::setValue(const QString &text, int selectionStart, int selectionEnd)
{
    m_text = text;
    // The selection must be stored before onTextChanged() runs, because that reads the start as
    // the caret after the edit.
    m_selectionStart = std::min(selectionStart, selectionEnd);
    m_selectionEnd = std::max(selectionStart, selectionEnd);
    onTextChanged();
    draw();
    Q_EMIT changed();
}

void HtmlTextEditingController::setSelection(int start, int end)
{
    const int from = std::min(start, end);
    const int to = std::max(start, end);
    if (from == m_selectionStart && to == m_selectionEnd)
        return;
    m_selectionStart = from;
    m_selectionEnd = to;
    Q_EMIT changed();
}

// Works out an edit from the change in length and the caret alone. A replacement of equal length
// therefore leaves the styles as they are, position by position.
void HtmlTextEditingController::onTextChanged()
{
    if (m_text == m_lastText)
        return;
    const qsizetype oldLength = m_lastText.size();
    const qsizetype newLength = m_text.size();
    if (newLength > oldLength) {
        const qsizetype k = newLength - oldLength;
        // The new text ends at the caret. "abcd" becoming "abXYcd" with the caret at 4 gives k = 2
        // and p = 2, so two copies of the style of "b" go in at index 2. Text typed at the very
        // start is plain.
        const qsizetype p = std::max<qsizetype>(0, m_selectionStart - k);
        const CharStyle templ = p > 0 && p - 1 < m_styles.size() ? m_styles[p - 1].clone() : CharStyle();
        const qsizetype at = std::min(p, m_styles.size());
        for (qsizetype i = 0; i < k; ++i)
            m_styles.insert(at, templ.clone());
    } else if (newLength < oldLength) {
        const qsizetype k = oldLength - newLength;
        // After a deletion the caret stands where the removed text began: "abcd" becoming "ad"
        // with the caret at 1 removes the styles at 1 and 2.
        const qsizetype p = std::max(0, m_selectionStart);
        if (p < m_styles.size())
            m_styles.remove(p, std::min(k, m_styles.size() - p));
    }
    // Whatever the caret was, the list ends as long as the text: missing styles are added as plain
    // ones and surplus ones are cut.
    while (m_styles.size() < m_text.size())
        m_styles.append(CharStyle());
    if (m_styles.size() > m_text.size())
        m_styles.resize(m_text.size());
    m_lastText = m_text;
}

bool HtmlTextEditingController::hasSelection() const
{
    return m_selectionStart >= 0 && m_selectionEnd >= 0 && m_selectionStart != m_selectionEnd;
}

void HtmlTextEditingController::toggle(Flag flag)
{
    if (!hasSelection())
        return;
    // Returns a reference to the chosen flag, so that the same lambda serves to test it and to set
    // it.
    const auto member = [flag](CharStyle &style) -> bool & {
        switch (flag) {
        case Flag::Bold:
            return style.bold;
        case Flag::Italic:
            return style.italic;
        case Flag::Underline:
            break;
        }
        return style.underline;
    };
    // The selection may reach past the text, as setSelection() stores it unchecked; the loops stop
    // at the last style.
    const qsizetype end = std::min<qsizetype>(m_selectionEnd, m_styles.size());
    // A mixed selection is first made uniform: bold, plain becomes bold, bold, and a second toggle
    // clears both.
    bool allSet = true;
    for (qsizetype i = m_selectionStart; i < end; ++i)
        allSet = allSet && member(m_styles[i]);
    for (qsizetype i = m_selectionStart; i < end; ++i)
        member(m_styles[i]) = !allSet;
    draw();
    Q_EMIT changed();
}

void HtmlTextEditingController::toggleBold()
{
    toggle(Flag::Bold);
}

void HtmlTextEditingController::toggleItalic()
{
    toggle(Flag::Italic);
}

void HtmlTextEditingController::toggleUnderline()
{
    toggle(Flag::Underline);
}

void HtmlTextEditingController::changeColor(const QVariant &color)
{
    if (!color.isValid() || color.isNull()) {
        // The explicit optional selects the other overload; an empty one removes the colour.
        changeColor(std::optional<QRgb>());
        return;
    }
    const QColor colour = color.value<QColor>();
    // A value that gives no valid QColor clears the colour, just as null does.
    changeColor(colour.isValid() ? std::optional<QRgb>(colour.rgb()) : std::nullopt);
}

void HtmlTextEditingController::changeColor(std::optional<QRgb> color)
{
    if (!hasSelection())
        return;
    // Stored colours are opaque.
    if (color)
        color = *color | 0xFF000000u;
    const qsizetype end = std::min<qsizetype>(m_selectionEnd, m_styles.size());
    for (qsizetype i = m_selectionStart; i < end; ++i)
        m_styles[i].color = color;
    draw();
    Q_EMIT changed();
}

// The runs cover the text without gaps, counted in code units: two bold characters and a plain one
// give the runs (0, 2) and (2, 1).
QList<HtmlTextEditingController::Run> HtmlTextEditingController::runs() const
{
    QList<Run> runs;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const CharStyle style = i < m_styles.size() ? m_styles[i] : CharStyle();
        if (!runs.isEmpty() && runs.last().style == style)
            ++runs.last().length;
        else
            runs.append(Run { int(i), 1, style });
    }
    return runs;
}

void HtmlTextEditingController::attachDocument(QQuickTextDocument *document)
{
    // The former document must stop reporting here, or its edits would be compared with the text
    // of the new one.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document ? document->textDocument() : nullptr;
    if (!m_document)
        return;
    m_document->setUndoRedoEnabled(false);
    m_drawing = true;
    // The controller's text wins over what the document holds. The signal is connected only after
    // this, so the filling is not reported as an edit.
    if (documentText(m_document) != m_text)
        m_document->setPlainText(m_text);
    m_drawing = false;
    connect(m_document, &QTextDocument::contentsChange, this, &HtmlTextEditingController::onDocumentChange);
    draw();
}

void HtmlTextEditingController::onDocumentChange(int position, int removed, int added)
{
    if (m_drawing || !m_document)
        return;
    const QString text = documentText(m_document);
    // A change of format alone is reported too, with the text unchanged; it needs no work.
    if (text == m_text)
        return;
    // Where the edit ends: after the text typed or pasted, also over a
    // selection, so that what replaces a selection keeps the styles of its
    // start; at the start of what was deleted.
    const bool reported = m_text.size() - removed + added == text.size();
    // If the reported counts add up, they give the caret: removing 2 and adding 1 at position 1
    // puts it at 2. Otherwise the difference in length decides, measured from the end of the
    // removed part when the text grew.
    const int caret = reported ? position + added
            : text.size() > m_text.size() ? position + removed + int(text.size() - m_text.size())
                                          : position;
    m_text = text;
    // The selection is kept aside because its start is lent to onTextChanged() as the caret.
    // Replacing "bc" in "abcd" by "X" puts the caret at 2, so the style of "c" goes, "X" takes
    // that of "b" and "d" keeps its own.
    const int start = m_selectionStart;
    const int end = m_selectionEnd;
    m_selectionStart = caret;
    onTextChanged();
    // The field reports its own selection; until it does, a caret stands after the edit.
    m_selectionStart = start == end ? caret : std::min(start, int(m_text.size()));
    m_selectionEnd = start == end ? caret : std::min(end, int(m_text.size()));
    // The document is drawn anew once its own change has gone round.
    if (!m_drawPending) {
        // Several edits before the event loop runs again share one drawing. With `this` as the
        // context, Qt drops the queued call if the controller is destroyed first.
        m_drawPending = true;
        QMetaObject::invokeMethod(
                this,
                [this] {
                    m_drawPending = false;
                    draw();
                },
                Qt::QueuedConnection);
    }
    Q_EMIT changed();
}

void HtmlTextEditingController::draw()
{
    // Run positions are offsets in m_text; with a different length they would format the wrong
    // characters or point past the document's end.
    if (!m_document || documentText(m_document).size() != m_text.size())
        return;
    m_drawing = true;
    QTextCursor cursor(m_document);
    // One edit: the field is laid out once, not again after every run.
    cursor.beginEditBlock();
    for (const Run &run : runs()) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        // setCharFormat() replaces the whole format, so a cleared style disappears. Without a
        // colour no foreground is set and the field's own text colour shows.
        QTextCharFormat format;
        format.setFontWeight(run.style.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.style.italic);
        format.setFontUnderline(run.style.underline);
        if (run.style.color) {
            // Only the drawn colour is adapted to the surface, white when none is set; m_styles
            // keeps the chosen one, which toHtml() writes.
            const QColor surface = m_surface.isValid() ? m_surface : QColor(Qt::white);
            format.setForeground(ReadableHtmlStyles::readableTextColor(QColor::fromRgb(*run.style.color), surface));
        }
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
    // Lowered only after the edit block has ended, because the document reports the grouped
    // changes at that point.
    m_drawing = false;
}
