/*
 * Checks the conversion between stored prologue markup and styled text in both directions, then
 * how the result is drawn. parseHtml turns markup into a text with one CharStyle per character,
 * PrologueFormat::write turns that back into markup, and forDisplay is the reading used for
 * showing. The parse and display tables compare through shape(), which condenses styled text into
 * a short string. The last tests go beyond strings: one loads the QML text item beside a loopback
 * server to see what it requests, another inspects the blocks of a built document.
 */
#include "features/menu_bacaan/presentation/widgets/HtmlTextEditingController.h"
#include "features/menu_bacaan/presentation/widgets/PrologueDocument.h"

#include <Engine.h>
#include <LoopbackServer.h>
#include <QuickItems.h>

#include "core/utils/AppScope.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Letters come in the fixed order b, i, u, then the colour, so equal styles give equal names. The
// alpha byte is masked off and the rest padded to six digits: 0xFFF44336 becomes "#F44336" and
// 0xFF0000FF becomes "#0000FF". A style with nothing set is "-".
QString styleName(const CharStyle &style)
{
    QString name;
    if (style.bold)
        name += QLatin1Char('b');
    if (style.italic)
        name += QLatin1Char('i');
    if (style.underline)
        name += QLatin1Char('u');
    if (style.color)
        name += QStringLiteral("#%1").arg(*style.color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    return name.isEmpty() ? QStringLiteral("-") : name;
}

/// "text:style" per run of equal styles, joined by "|": "ab:b|c:-".
QString shape(const StyledText &styled)
{
    // Text and styles must run in parallel, one style per character. A mismatch is returned as a
    // readable result, which fails the comparison instead of indexing past the end of the styles.
    if (styled.text.size() != styled.styles.size())
        return QStringLiteral("length mismatch");
    QStringList runs;
    QString text;
    QString current;
    for (qsizetype i = 0; i < styled.text.size(); ++i) {
        const QString name = styleName(styled.styles[i]);
        // A run is written when the next character's style differs; i > 0 keeps the first
        // character from closing a run that has not begun. For "aab" with bold, bold, plain,
        // "aa:b" is added at i = 2 and "b:-" after the loop.
        if (i > 0 && name != current) {
            runs.append(text + QLatin1Char(':') + current);
            text.clear();
        }
        current = name;
        text += styled.text[i];
    }
    // The last run has no following change to close it. Empty text has no run at all and gives an
    // empty string, not ":-".
    if (!text.isEmpty())
        runs.append(text + QLatin1Char(':') + current);
    return runs.join(QLatin1Char('|'));
}

CharStyle style(bool bold, bool italic, bool underline, std::optional<QRgb> color = std::nullopt)
{
    CharStyle s;
    s.bold = bold;
    s.italic = italic;
    s.underline = underline;
    s.color = color;
    return s;
}

} // namespace

/// The stored form of prologues: reading it leniently, writing it in one
/// fixed shape, and showing it with nothing but its own formatting.
class TestPrologueFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void parse_data();
    void parse();
    void write_data();
    void write();
    void everyStyleCombinationComesBack();
    void typedAngleBracketSurvivesSaving();
    void display_data();
    void display();
    void hostileMarkupFetchesNothing();
    void linesAreSpacedLikeTheVerses();
};

void TestPrologueFormat::initTestCase()
{
    // Qt Quick Controls takes its style when it is first loaded, so it has to be chosen before a
    // test creates a QML component.
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void TestPrologueFormat::parse_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain") << "Selamat pagi" << "Selamat pagi:-";
    QTest::newRow("written nesting") << "<b><i><u><span style=\"color:#F44336\">x</span></u></i></b>y"
                                     << "x:biu#F44336|y:-";
    QTest::newRow("strong, em and capital tags") << "<STRONG>a</STRONG><Em>b</eM><U>c</U>" << "a:b|b:i|c:u";
    QTest::newRow("closing strong ends b") << "<b>a</strong>b" << "a:b|b:-";
    QTest::newRow("closing em ends i") << "<i>a</em>b" << "a:i|b:-";
    // Bold, italic and underline are on or off with no depth: the second <b> changes nothing and
    // the first </b> already ends bold, leaving the second "b" plain.
    QTest::newRow("flags are switches") << "<b><b>a</b>b</b>" << "a:b|b:-";
    QTest::newRow("closing without opening") << "</b></span>x" << "x:-";
    QTest::newRow("open at the end") << "<u>garis" << "garis:u";
    QTest::newRow("colour without #") << "<span style=\"color:00ff00\">x</span>" << "x:#00FF00";
    QTest::newRow("colour spaced") << "<span style=\"color : #0000ff\">x</span>" << "x:#0000FF";
    // Six hex digits are taken after the colon, with or without "#", and a seventh is ignored.
    // Fewer than six, as in the next row, give no colour.
    QTest::newRow("colour of seven digits") << "<span style=\"color:#1234567\">x</span>" << "x:#123456";
    QTest::newRow("three digits are no colour") << "<span style=\"color:#F00\">x</span>" << "x:-";
    QTest::newRow("COLOR in capitals is no colour") << "<span style=\"COLOR:#FF0000\">x</span>" << "x:-";
    // The search is for "color" in lower case anywhere in the style, so it also matches the end of
    // "background-color", while "COLOR" in the row above does not match.
    QTest::newRow("background-color is read as colour") << "<span style=\"background-color:#00FF00\">x</span>"
                                                         << "x:#00FF00";
    // Unlike the flags, spans are paired: the inner </span> closes the span without a colour, so
    // "c" is still red, and only the outer one ends the red.
    QTest::newRow("uncoloured span inside red") << "<span style=\"color:#FF0000\">a<span>b</span>c</span>d"
                                                << "abc:#FF0000|d:-";
    QTest::newRow("other tags dropped, text kept") << "<a href=\"x\">a</a><table><tr><td>b</td></tr></table>" << "ab:-";
    // A paragraph end becomes a break only when text follows. Here </p> gives the breaks after
    // "satu" and "tiga" and <br> the one after "dua", but the final </div> adds none. The next
    // rows show that an explicit <br/> or a typed break at the end is kept.
    QTest::newRow("line-break tags and paragraph ends are line breaks")
            << "<p>satu</p><P>dua<br>tiga</p><div class=\"x\"><b>empat</b></div>" << "satu\ndua\ntiga\n:-|empat:b";
    QTest::newRow("closing paragraphs in a row") << "<div><p>a</p></div>" << "a:-";
    QTest::newRow("line-break tag at the end stays") << "a<br/>" << "a\n:-";
    QTest::newRow("typed line break at the end stays") << "<b>a\n</b>" << "a\n:b";
    QTest::newRow("tab does not end a tag name") << "<b\tclass=\"x\">y</b>" << "y:-";
    // The name after the slash begins with a space and so matches no known tag. The tag is dropped
    // like any unknown one and bold runs on into "y".
    QTest::newRow("space after slash matches nothing") << "<b>x</ b>y" << "xy:b";
    QTest::newRow("lone < at the end") << "<b>a<" << "a<:b";
    QTest::newRow("lone >") << "a > b" << "a > b:-";
    // Everything from < to the next > is dropped as an unknown tag, which leaves the two spaces
    // that stood around it. In the next row the name is trimmed to "b" and switches bold on.
    QTest::newRow("< in running text starts a tag") << "a < x > c" << "a  c:-";
    QTest::newRow("< b > in running text is bold") << "a < b > c" << "a :-| c:b";
    // The tag ends at the first >, even inside quotes. The colour has been read by then, and the
    // leftover "> becomes red text in front of the x.
    QTest::newRow("> inside an attribute ends the tag") << "<span style=\"color:#FF0000\" title=\">\">x"
                                                         << "\">x:#FF0000";
    // For editing, &lt; is the one entity decoded, matching the one escape that write() makes.
    // Others stay as typed, so saving does not alter them.
    QTest::newRow("entities stay literal") << "&amp;&gt;" << "&amp;&gt;:-";
    QTest::newRow("escaped < is read back") << "a &lt; b" << "a < b:-";
    QTest::newRow("line break character") << "<b>a\nb</b>" << "a\nb:b";
}

void TestPrologueFormat::parse()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(shape(HtmlTextEditingController::parseHtml(html)), expected);
}

void TestPrologueFormat::write_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<CharStyle>>("styles");
    QTest::addColumn<QString>("expected");

    const CharStyle plain;
    const CharStyle bold = style(true, false, false);
    const CharStyle boldItalic = style(true, true, false);
    const CharStyle red = style(false, false, false, 0xFFF44336);
    QTest::newRow("empty") << "" << QList<CharStyle> {} << "";
    // Tags are closed and reopened at each change of style, even where bold continues, so every
    // run stands on its own with the order b, i, u, span. The alternative <b>ab<i>cd</i></b> would
    // look the same but is not the fixed shape.
    QTest::newRow("a change of one attribute reopens the rest")
            << "abcd" << QList<CharStyle> { bold, bold, boldItalic, boldItalic } << "<b>ab</b><b><i>cd</i></b>";
    QTest::newRow("all four, nested b i u span")
            << "x" << QList<CharStyle> { style(true, true, true, 0xFF1A2B4C) }
            << "<b><i><u><span style=\"color:#1A2B4C\">x</span></u></i></b>";
    QTest::newRow("bold runs in two colours")
            << "ab" << QList<CharStyle> { style(true, false, false, 0xFFF44336), style(true, false, false, 0xFF2196F3) }
            << "<b><span style=\"color:#F44336\">a</span></b><b><span style=\"color:#2196F3\">b</span></b>";
    QTest::newRow("colour cleared") << "ab" << QList<CharStyle> { red, plain } << "<span style=\"color:#F44336\">a</span>b";
    // A style list shorter than the text is allowed: "b" and "c" have no entry and are written
    // without tags.
    QTest::newRow("short style list counts as plain") << "abc" << QList<CharStyle> { bold } << "<b>a</b>bc";
    // Only < is escaped, as it alone could start a tag when read back. The > and the existing
    // &amp; pass through unchanged.
    QTest::newRow("entities unchanged, < escaped") << "&amp; <b>" << QList<CharStyle> {} << "&amp; &lt;b>";
    QTest::newRow("line break as is") << "a\nb" << QList<CharStyle> {} << "a\nb";
}

void TestPrologueFormat::write()
{
    QFETCH(QString, text);
    QFETCH(QList<CharStyle>, styles);
    QFETCH(QString, expected);
    QCOMPARE(PrologueFormat::write(text, styles), expected);
}

void TestPrologueFormat::everyStyleCombinationComesBack()
{
    // The 16 styles (three flags, with and without a colour), each followed
    // by each, so that every change from one to another is written once.
    QList<CharStyle> all;
    for (int flags = 0; flags < 8; ++flags) {
        // The bits of flags stand for bold, italic and underline: 5 is bold with underline. Any
        // non-zero result of the masking converts to true.
        for (const std::optional<QRgb> &colour : { std::optional<QRgb>(), std::optional<QRgb>(0xFF9C27B0) })
            all.append(style(flags & 1, flags & 2, flags & 4, colour));
    }
    QString text;
    QList<CharStyle> styles;
    // Seven characters against pairs of two: the odd length makes each character fall on both the
    // first and the second place of a pair. The & is followed by a line break each time, so the
    // text never happens to spell an entity.
    const QString characters = QStringLiteral("a<&\n é>");
    int n = 0;
    for (const CharStyle &first : all) {
        for (const CharStyle &second : all) {
            text += characters[n++ % characters.size()];
            styles.append(first);
            text += characters[n++ % characters.size()];
            styles.append(second);
        }
    }
    const StyledText back = HtmlTextEditingController::parseHtml(PrologueFormat::write(text, styles));
    QCOMPARE(back.text, text);
    // The sizes are compared first, because the loop indexes both lists with the same i. On
    // failure the message gives the index; i / 2 is the number of the pair.
    QCOMPARE(back.styles.size(), styles.size());
    for (qsizetype i = 0; i < styles.size(); ++i)
        QVERIFY2(back.styles[i] == styles[i], qPrintable(QString::number(i)));
}

void TestPrologueFormat::typedAngleBracketSurvivesSaving()
{
    HtmlTextEditingController editor;
    // 22 is the length of this text, so both positions lie at its end. The tags here are typed
    // characters, not formatting.
    editor.setValue(QStringLiteral("1 < 2 dan <b>tebal</b>"), 22, 22);
    const QString stored = editor.toHtml();
    QVERIFY(!stored.contains(QStringLiteral("<b>")));
    HtmlTextEditingController reopened(stored);
    QCOMPARE(reopened.text(), QStringLiteral("1 < 2 dan <b>tebal</b>"));
    // Saving what was reopened must give the same string again, so that repeated edits do not pile
    // up escapes.
    QCOMPARE(reopened.toHtml(), stored);
    // And what a reader sees is the text, not bold markup.
    QCOMPARE(PrologueFormat::forDisplay(stored).text, QStringLiteral("1 < 2 dan <b>tebal</b>"));
}

// Reading for display goes further than parseHtml: entities are decoded, and script and style
// elements vanish together with their contents. Tags and colours give the same kind of styled
// text, so shape() serves here too.
void TestPrologueFormat::display_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a valid prologue as written")
            << "<b>Bacaan</b> hari ini:\n<span style=\"color:#F44336\">Kasih</span>"
            << "Bacaan:b| hari ini:\n:-|Kasih:#F44336";
    QTest::newRow("line-break tags and paragraph ends") << "<p>satu</p><p>dua<br/>tiga<BR>empat</p>"
                                                        << "satu\ndua\ntiga\nempat:-";
    // Named, decimal and hexadecimal references are all decoded: 8212 is 0x2014, the dash, and
    // 0x41 is "A".
    QTest::newRow("entities are read") << "A &amp; B &lt;3 &#8212; &#x41;" << "A & B <3 \u2014 A:-";
    // A name that is not known, or a number for a control character, is left visible as typed
    // instead of being dropped.
    QTest::newRow("unknown entity stays") << "&bogus; &#1;" << "&bogus; &#1;:-";
    QTest::newRow("image") << "a<img src=\"http://127.0.0.1:9/x.png\">b" << "ab:-";
    QTest::newRow("link") << "<a href=\"http://127.0.0.1:9/\">klik</a>" << "klik:-";
    QTest::newRow("script") << "<script>alert(1)</script>ok" << "ok:-";
    // The end tag is found in spite of its capitals and the space before >. Without an end tag, as
    // in the next row, the rest of the text is dropped, bold part included.
    QTest::newRow("style") << "a<STYLE type=\"text/css\">b { color: red }</Style >c" << "ac:-";
    QTest::newRow("unclosed script runs to the end") << "a<script>alert(1)<b>x</b>" << "a:-";
    // Inside a script neither "<b" nor "</b>" counts as a tag; reading resumes after </script>, so
    // the "ok" is bold through its own tag alone.
    QTest::newRow("script's markup stays inert") << "<script>if (a<b) x = \"</b>\";</script><b>ok</b>" << "ok:b";
    QTest::newRow("table") << "<table><tr><td>x</td></tr></table>" << "x:-";
    QTest::newRow("unclosed tags") << "<b>tebal <i>miring" << "tebal :b|miring:bi";
}

void TestPrologueFormat::display()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(shape(PrologueFormat::forDisplay(html)), expected);
}

void TestPrologueFormat::hostileMarkupFetchesNothing()
{
    LoopbackServer server;
    QVERIFY(server.isListening());
    const QString base = server.baseUrl().toString();
    // Each way of naming a resource gets its own path on the server, so a stray request would show
    // in the list of paths which markup caused it.
    const QString html = QStringLiteral("<img src=\"%1/x.png\"><a href=\"%1/link\">tautan</a>"
                                        "<table background=\"%1/bg.png\"><tr><td>sel</td></tr></table>"
                                        "<script src=\"%1/s.js\">x</script><link rel=\"stylesheet\" href=\"%1/c.css\">"
                                        "<span style=\"background-image:url(%1/u.png);color:#F44336\">merah</span>"
                                        "<b>tanpa tutup")
                                 .arg(base);

    Engine engine { EngineProject(QStringLiteral("data")) };
    AppScope scope(&engine);
    QQmlEngine *qml = engine.qmlEngine();
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(
            qml, QUrl(QStringLiteral("qrc:/Orvelia/features/menu_bacaan/presentation/widgets/PrologueText.qml")));
    // The cast gives null both when creation fails and when the root is not an Item; the
    // component's error text is then the message of the failed check.
    std::unique_ptr<QQuickItem> text(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(text, qPrintable(component.errorString()));
    text->setProperty("html", html);
    QQuickWindow window;
    window.resize(600, 400);
    text->setParentItem(window.contentItem());
    text->setWidth(600);
    // The spy is made before show() so that the first frame is not missed. A swapped frame means
    // the text has been laid out and drawn, the point at which its images would be asked for.
    QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(drawn.count() > 0);
    // The words of the link, the table cell, the span and the unclosed bold remain, joined without
    // separators; the script's "x" is gone.
    QCOMPARE(text->property("text").toString(), QStringLiteral("tautanselmerahtanpa tutup"));

    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixel.save(&buffer, "PNG");
    server.on("GET", QStringLiteral("/control.png"), 200, png, { { "Content-Type", "image/png" } });
    // An image that does load from the same server, shown after the text:
    // once its request has arrived, one from the text would have too.
    QQmlComponent control(qml);
    control.setData("import QtQuick\nImage { source: \"" + server.url(QStringLiteral("/control.png")).toString().toUtf8()
                            + "\" }",
                    QUrl(QStringLiteral("qrc:/test/Control.qml")));
    std::unique_ptr<QQuickItem> image(qobject_cast<QQuickItem *>(control.create()));
    QVERIFY2(image, qPrintable(control.errorString()));
    image->setParentItem(window.contentItem());
    QTRY_VERIFY(!server.requests().isEmpty());
    // Waiting for the image to be ready also proves that the server answers properly, so the
    // missing requests are not due to a dead connection.
    QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    QStringList paths;
    for (const RecordedRequest &request : server.requests())
        paths.append(request.path);
    QCOMPARE(paths, QStringList({ "/control.png" }));

    // What survives is the span's colour and the bold.
    auto *document = text->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    const QString shown = document->toPlainText();
    QTextCursor cursor(document);
    // A cursor's charFormat() describes the character before its position, hence the + 1: at the
    // index itself it would give the format of the preceding text.
    cursor.setPosition(int(shown.indexOf(QStringLiteral("merah"))) + 1);
    QVERIFY(cursor.charFormat().foreground().color().red() > 150);
    cursor.setPosition(int(shown.indexOf(QStringLiteral("tanpa"))) + 1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
}

void TestPrologueFormat::linesAreSpacedLikeTheVerses()
{
    // The prologue reads like the verses: lines 1.6 times the font's height apart.
    QTextDocument document;
    PrologueDocument::build(&document, QStringLiteral("<b>Satu</b>\ndua<br>tiga"), Qt::white);
    QVERIFY(document.blockCount() >= 1);
    // Line height is a property of each block, not of the document, so one block left without it
    // would stand closer to its neighbours. With ProportionalHeight the value is a percentage: 160
    // means 1.6 times.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(block.blockFormat().lineHeight(), 160.0);
    }
}

QTEST_MAIN(TestPrologueFormat)
#include "tst_prologue_format.moc"
