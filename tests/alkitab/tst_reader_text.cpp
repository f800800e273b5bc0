/*
 * Checks the reader's text functions, the rich-text document built from a chapter, and the layout
 * around a fold. Small helpers make verses, highlights and a fixed place, Kejadian 3, so the table
 * rows can state plain inputs and expected values. The document tests look at the finished
 * QTextDocument through its blocks, fragments and formats, and compare one built in parts with one
 * built in a single go. The scrolling and fold tests are plain arithmetic on numbers, with no
 * window involved.
 */
#include "core/theme/StatusColors.h"
#include "features/alkitab/presentation/ReaderFoldGeometry.h"
#include "features/alkitab/presentation/ReaderText.h"
#include "features/alkitab/presentation/VerseDocument.h"
#include "features/alkitab/presentation/providers/AlkitabState.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Title and reference are set only when the argument is not a null string, so {} leaves them
// unset. A title made of spaces is not null and is passed on, which the grouping tests need.
ScriptureVerse verse(const QString &number, const QString &text, const QString &title = QString(),
                     bool newParagraph = false, const QString &reference = QString())
{
    ScriptureVerse v;
    v.verse = number;
    v.chapter = QStringLiteral("3");
    v.abbr = QStringLiteral("Kej");
    v.text = text;
    if (!title.isNull())
        v.title = title;
    if (!reference.isNull())
        v.reference = reference;
    v.isNewParagraph = newParagraph;
    return v;
}

/// Verses 1 to 5: title A on 1, a new paragraph at 3, title B (with spaces) on 4.
QList<ScriptureVerse> chapterWithHeadings()
{
    return { verse("1", "Pada mulanya", "A"), verse("2", "Bumi belum berbentuk"), verse("3", "Berfirmanlah", {}, true),
             verse("4", "Allah melihat", "  B  "), verse("5", "Allah menamai") };
}

/// The verse numbers of each block, with its title ("-" for none): "A:1,2".
QStringList blockShape(const QList<ParagraphBlock> &blocks)
{
    // Writes the title exactly as the block holds it. The "B" expected for a verse titled "  B  "
    // therefore shows that groupParagraphs() did the trimming.
    QStringList shape;
    for (const ParagraphBlock &block : blocks) {
        QStringList numbers;
        for (const ScriptureVerse &v : block.verses)
            numbers.append(v.verse);
        shape.append(block.title.value_or(QStringLiteral("-")) + QLatin1Char(':') + numbers.join(QLatin1Char(',')));
    }
    return shape;
}

// The version name is in lower case and the book has both a short and a long name, so the expected
// texts show which form is used: "Kejadian 3:7" in a reference, "TB Kej 3:4" when sharing.
AlkitabState placeState(const QList<ScriptureVerse> &verses)
{
    AlkitabState state;
    state.selectedType = ScriptureType { 1, QStringLiteral("tb") };
    state.selectedBook = ScriptureBook { 10, QStringLiteral("Kej"), QStringLiteral("Kejadian") };
    state.selectedChapter = QStringLiteral("3");
    state.verses = verses;
    return state;
}

// The colour is passed as text because highlights store it so, which also allows an unreadable one
// such as "biru".
UserHighlight highlightOf(int bookId, const QString &chapter, const QStringList &verses, const QString &color)
{
    UserHighlight h;
    h.bookId = bookId;
    h.chapter = chapter;
    h.verses = verses;
    h.color = color;
    return h;
}

/// Where the document holds `href`: its first position, -1 when nowhere.
int linkPosition(QTextDocument &document, const QString &href)
{
    // Looks for an exact match of the whole link, fragment by fragment in document order. A verse
    // split into several fragments therefore gives the start of its first one.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() == href)
                return it.fragment().position();
        }
    }
    return -1;
}

QTextCharFormat formatAt(QTextDocument &document, int position)
{
    QTextCursor cursor(&document);
    // QTextCursor reports the format of the character before it, so the cursor has to stand one
    // past the character in question. Without the + 1 the format of the preceding text would come
    // back.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

/// How the reader cuts, names and paints a chapter, and how it splits
/// around a hinge.
class TestReaderText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void paragraphGrouping_data();
    void paragraphGrouping();
    void selectionReference_data();
    void selectionReference();
    void shareAndQuoteText();
    void highlightBelongsToItsChapter();
    void textStaysReadableOnEveryHighlight_data();
    void textStaysReadableOnEveryHighlight();
    void anchorFollowsTheVerseAcrossModes_data();
    void anchorFollowsTheVerseAcrossModes();
    void documentCarriesLinksFormatsAndPlainText();
    void partsMakeTheSameDocument_data();
    void partsMakeTheSameDocument();
    void wheelMovesTheTextAtOnce_data();
    void wheelMovesTheTextAtOnce();
    void bookSplit_data();
    void bookSplit();
    void tabletopSplit();
};

void TestReaderText::paragraphGrouping_data()
{
    QTest::addColumn<QList<ScriptureVerse>>("verses");
    QTest::addColumn<QStringList>("blocks");

    // Verse 1 opens a block by its title and verse 2 joins it. Verse 3 opens one by its flag and
    // has no title, and verse 4 opens the last by its title, which verse 5 joins.
    QTest::newRow("headings and a paragraph flag") << chapterWithHeadings() << QStringList { "A:1,2", "-:3", "B:4,5" };
    QTest::newRow("flag on the first verse makes no empty block")
            << QList<ScriptureVerse> { verse("1", "a", {}, true), verse("2", "b") } << QStringList { "-:1,2" };
    QTest::newRow("a title of spaces is no heading")
            << QList<ScriptureVerse> { verse("1", "a"), verse("2", "b", "   ") } << QStringList { "-:1,2" };
    // Verse 3 has both a title and the flag but opens one block, not an empty one followed by a
    // titled one.
    QTest::newRow("heading after a flagged verse")
            << QList<ScriptureVerse> { verse("1", "a"), verse("2", "b", {}, true), verse("3", "c", "C", true) }
            << QStringList { "-:1", "-:2", "C:3" };
    QTest::newRow("no verses") << QList<ScriptureVerse>() << QStringList();
}

void TestReaderText::paragraphGrouping()
{
    QFETCH(QList<ScriptureVerse>, verses);
    QFETCH(QStringList, blocks);
    QCOMPARE(blockShape(groupParagraphs(verses)), blocks);
}

void TestReaderText::selectionReference_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("reference");

    // The taps are sorted first, giving 1, 2, 3, 5. The unbroken run becomes "1-3" and the single
    // verse follows after a comma.
    QTest::newRow("5, 1, 3, 2") << QStringList { "5", "1", "3", "2" } << "Kejadian 3:1-3,5";
    QTest::newRow("one verse") << QStringList { "7" } << "Kejadian 3:7";
    QTest::newRow("apart") << QStringList { "1", "3" } << "Kejadian 3:1,3";
    // Sorted as text, "10" would come before "2". The row also shows that a run of just two verses
    // is already written as a range.
    QTest::newRow("numeric, not text order") << QStringList { "10", "9", "2" } << "Kejadian 3:2,9-10";
    QTest::newRow("nothing") << QStringList() << "";
}

void TestReaderText::selectionReference()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, reference);
    // No verses are loaded in this state: the reference is made from the place and the tapped
    // numbers alone.
    QCOMPARE(ReaderText::reference(placeState({}), taps), reference);
}

void TestReaderText::shareAndQuoteText()
{
    // Stray spaces and line breaks around the verse texts check the trimming: shared verses are
    // joined by exactly one space, and quoted ones stand on a line each.
    const AlkitabState state = placeState({ verse("1", "  Pada mulanya  "), verse("2", "\nBumi belum berbentuk "),
                                            verse("3", ""), verse("4", "Allah melihat") });
    // Verse 3 has no text and verse 9 is not loaded: both stay only in the reference.
    const QStringList selection { "9", "2", "1", "3" };
    QCOMPARE(ReaderText::shareText(state, selection),
             QStringLiteral("Pada mulanya Bumi belum berbentuk (TB Kej 3:1-3,9)"));
    // A loaded verse without text still gets its numbered line, here "3. ", while verse 9, which
    // is not loaded, gets no line at all.
    QCOMPARE(ReaderText::quoteText(state, selection), QStringLiteral("1. Pada mulanya\n2. Bumi belum berbentuk\n3. "));

    // Without a selected version the reference still begins with "TB".
    AlkitabState noVersion = state;
    noVersion.selectedType.reset();
    QCOMPARE(ReaderText::shareText(noVersion, { "4" }), QStringLiteral("Allah melihat (TB Kej 3:4)"));
    QCOMPARE(ReaderText::shareText(state, {}), QString());
}

void TestReaderText::highlightBelongsToItsChapter()
{
    // The stored form is the ARGB value in decimal: 0xFFFFB3BA is 4294947770. The same rule makes
    // 4290437631 below 0xFFBAE1FF.
    const QString pink = ReaderText::storedColor(ReaderText::highlightPalette().first());
    QCOMPARE(pink, QStringLiteral("4294947770"));
    const QList<UserHighlight> highlights {
        highlightOf(10, "4", { "3", "4" }, QStringLiteral("4290437631")), // the same verses, another chapter
        highlightOf(10, "3", { "3", "4" }, pink),
        highlightOf(10, "3", { "6" }, QStringLiteral("biru")),
        highlightOf(10, "3", { "6", "7" }, pink), // hidden behind the unreadable one for verse 6
    };
    for (const char *number : { "3", "4" })
        QCOMPARE(ReaderText::highlightColor(highlights, 10, "3", number), QColor::fromRgba(0xFFFFB3BA));
    QCOMPARE(ReaderText::highlightColor(highlights, 10, "3", "5"), std::nullopt);
    // The first highlight that matches book, chapter and verse decides. Its colour "biru" cannot
    // be read, so the verse has none, and the pink entry further down is not tried. Verse 7 is in
    // that later entry only and so turns pink.
    QCOMPARE(ReaderText::highlightColor(highlights, 10, "3", "6"), std::nullopt);
    QCOMPARE(ReaderText::highlightColor(highlights, 10, "3", "7"), QColor::fromRgba(0xFFFFB3BA));
    QCOMPARE(ReaderText::highlightColor(highlights, 11, "3", "3"), std::nullopt);
    QCOMPARE(ReaderText::highlightColor(highlights, 10, "4", "3"), QColor::fromRgba(0xFFBAE1FF));
}

void TestReaderText::textStaysReadableOnEveryHighlight_data()
{
    QTest::addColumn<QColor>("font");
    QTest::newRow("default near-black") << QColor::fromRgba(0xFF1A1A1A);
    QTest::newRow("dark theme light text") << QColor::fromRgba(0xFFE6E1E5);
    QTest::newRow("mid grey") << QColor::fromRgba(0xFF8A8A8A);
}

void TestReaderText::textStaysReadableOnEveryHighlight()
{
    QFETCH(QColor, font);
    for (QRgb rgb : ReaderText::highlightPalette()) {
        const QColor fill = QColor::fromRgba(rgb);
        const QColor text = ReaderText::textColorOn(font, fill);
        // The reader's own font colour is kept wherever its contrast with the fill reaches 4.5;
        // below that the colour meant for the fill takes its place. The expected value is worked
        // out per fill, so the rows need no table of colours.
        if (StatusColors::contrastRatio(font, fill) >= 4.5)
            QCOMPARE(text, font);
        else
            QCOMPARE(text, StatusColors::onFill(fill));
        // Every colour of the palette is light: whatever is chosen is dark text.
        QVERIFY2(StatusColors::contrastRatio(text, fill) >= 4.5, qPrintable(fill.name()));
    }
    // A dark fill under near-black text switches it to white.
    QCOMPARE(ReaderText::textColorOn(QColor::fromRgba(0xFF1A1A1A), QColor(0x1A, 0x2B, 0x4C)), QColor(Qt::white));
    // Without a highlight the font colour passes through unchanged, whatever its contrast might
    // be.
    QCOMPARE(ReaderText::textColorOn(font, std::nullopt), font);
}

void TestReaderText::anchorFollowsTheVerseAcrossModes_data()
{
    QTest::addColumn<QList<ScriptureVerse>>("verses");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("expected");

    // Blocks: [1,2] [3] [4,5,6,7,8] [9,10].
    const QList<ScriptureVerse> verses { verse("1", "a", "A"), verse("2", "b"), verse("3", "c", {}, true),
                                         verse("4", "d", "B"), verse("5", "e"), verse("6", "f"), verse("7", "g"),
                                         verse("8", "h"), verse("9", "i", {}, true), verse("10", "j") };
    // Anchors are indexes counted from zero: a verse index in list mode, a block index in
    // paragraph mode. Index 6 is verse 7, which lies in the third block, so the result is 2.
    QTest::newRow("verse 7 on top shows its paragraph") << verses << "list" << 6 << "paragraph" << 2;
    // The way back is not exact. Block 2 begins with verse 4, so the anchor becomes index 3,
    // although the row above started from index 6.
    QTest::newRow("back to the paragraph's first verse") << verses << "paragraph" << 2 << "list" << 3;
    // Index 40 is held at the last verse, index 9, which lies in block 3. In the next row block 9
    // is held at block 3, whose first verse is verse 9 at index 8.
    QTest::newRow("list anchor past the end is clamped") << verses << "list" << 40 << "paragraph" << 3;
    QTest::newRow("paragraph anchor past the end is clamped") << verses << "paragraph" << 9 << "list" << 8;
    QTest::newRow("no verses") << QList<ScriptureVerse>() << "list" << 3 << "paragraph" << 0;
}

void TestReaderText::anchorFollowsTheVerseAcrossModes()
{
    QFETCH(QList<ScriptureVerse>, verses);
    QFETCH(QString, from);
    QFETCH(int, anchor);
    QFETCH(QString, to);
    QFETCH(int, expected);
    QCOMPARE(ReaderText::convertAnchor(verses, anchor, from, to), expected);
}

void TestReaderText::documentCarriesLinksFormatsAndPlainText()
{
    // A changeable copy of the shared chapter. The edits below use indexes from zero, so verses[1]
    // is verse 2 and verses[3] is verse 4.
    QList<ScriptureVerse> verses = chapterWithHeadings();
    verses[1].text = QStringLiteral("<b>Bumi</b> &amp; langit");
    verses[2].text = QStringLiteral("\nBerfirmanlah");
    verses[3].reference = QStringLiteral("Yoh 1:1");

    VerseDocument::Input input;
    input.verses = verses;
    input.selected = { QStringLiteral("2") };
    const QColor pink = QColor::fromRgba(0xFFFFB3BA);
    // The builder asks for a highlight by verse number and gets an empty optional for a verse that
    // has none.
    input.highlight = [pink](const QString &v) {
        return v == QLatin1String("3") || v == QLatin1String("4") ? std::optional<QColor>(pink) : std::nullopt;
    };
    input.style.fontFamily = QStringLiteral("Merriweather");
    input.style.fontColor = QColor::fromRgba(0xFF1A1A1A);
    input.style.numberFamily = QStringLiteral("Lato");

    QTextDocument document;
    // Each entry is the number of the block where an item begins, so the entry plus one is the
    // block after a heading.
    const QList<int> items = VerseDocument::build(&document, input);

    // Paragraph mode: three items; a heading and its text share an item.
    QCOMPARE(items.size(), 3);
    QCOMPARE(document.findBlockByNumber(items[2]).text(), QStringLiteral("B"));
    // In paragraph mode the block's user state is the index of its item. In list mode, checked at
    // the end, it is the index of the verse: the same heading B gives 2 here and 3 there.
    QCOMPARE(document.findBlockByNumber(items[2] + 1).userState(), 2);
    // Markup in a verse is text; a leading line break stays inside the paragraph.
    QVERIFY(document.toPlainText().contains(QStringLiteral("<b>Bumi</b> &amp; langit")));
    // U+2028 is the line separator Qt keeps inside a block. The verse's leading break is placed
    // ahead of its number, and a thin space, U+2009, parts the number from the words.
    QCOMPARE(document.findBlockByNumber(items[1]).text(), QStringLiteral("\u20283\u2009Berfirmanlah"));
    // Verse 2 runs on after verse 1 with one space.
    QVERIFY(document.toPlainText().contains(QStringLiteral("mulanya 2\u2009<b>")));

    const QTextCharFormat selected = formatAt(document, linkPosition(document, VerseDocument::verseLink("2")));
    // Selecting a verse must not paint it: a background belongs to highlighted verses, and verse 2
    // has no highlight.
    QVERIFY(!selected.hasProperty(QTextFormat::BackgroundBrush));
    // The selected verse is underlined dashed, drawn over the text: its text
    // carries no solid underline; one line runs under each of its spans
    // (the space before its number and its words), none under the number.
    QCOMPARE(selected.underlineStyle(), QTextCharFormat::NoUnderline);
    // The width is far larger than the text needs, so each span stays on one line and has one
    // underline. It also has to be set before the underlines are asked for, as they are measured
    // on the laid-out text.
    document.setTextWidth(4000);
    const QList<VerseDocument::Underline> underlines = VerseDocument::selectionUnderlines(&document);
    QList<std::pair<double, double>> spans;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() != VerseDocument::verseLink("2"))
                continue;
            // Fragment positions count from the start of the document but a block's layout counts
            // from the start of the block, so the block's position is taken off each time.
            const QTextLine line = block.layout()->lineForTextPosition(it.fragment().position() - block.position());
            const double from = line.cursorToX(it.fragment().position() - block.position());
            const double to = line.cursorToX(it.fragment().position() + it.fragment().length() - block.position());
            spans.append({ from, to - from });
            // The block's rectangle is in document coordinates and the line's y is relative to the
            // block. Their sum can be compared with the y of an underline.
            const double top = document.documentLayout()->blockBoundingRect(block).top() + line.y();
            for (const VerseDocument::Underline &underline : underlines) {
                // Underlines are matched to a span by their left edge. The line has to lie below
                // the baseline, at top plus ascent, and still within the height of the text line.
                if (qFuzzyCompare(underline.x, from))
                    QVERIFY(underline.y > top + line.ascent() && underline.y < top + line.height());
            }
        }
    }
    // Both counts are checked before the loop below uses them as index bounds. They also catch a
    // span without an underline, which the matching by x above would pass over.
    QCOMPARE(spans.size(), 2);
    QCOMPARE(underlines.size(), 2);
    // Both lists are in document order, so the entries are compared pairwise. The expected alpha
    // of 179 is 0.7 times 255, or 178.5, rounded up.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(underlines[i].x, spans[i].first);
        QCOMPARE(underlines[i].width, spans[i].second);
        // The text colour at 70 %.
        QCOMPARE(underlines[i].color.rgba(), qRgba(0x1A, 0x1A, 0x1A, 179));
    }
    for (const char *v : { "3", "4" }) {
        const QTextCharFormat painted = formatAt(document, linkPosition(document, VerseDocument::verseLink(v)));
        QCOMPARE(painted.background().color(), pink);
        QCOMPARE(painted.underlineStyle(), QTextCharFormat::NoUnderline);
    }
    // Verse 4 has a cross-reference and so a link for it; verse 3 has none, and the search gives
    // -1.
    QVERIFY(linkPosition(document, VerseDocument::referenceLink("4")) >= 0);
    QCOMPARE(linkPosition(document, VerseDocument::referenceLink("3")), -1);

    // List mode: one item per verse, every block tagged with its verse's index.
    input.listMode = true;
    // Builds into the document that already holds the paragraph version. The five items and the
    // range check below would fail if old blocks were left behind.
    const QList<int> listItems = VerseDocument::build(&document, input);
    QCOMPARE(listItems.size(), 5);
    // Qt gives an untagged block the user state -1, so the lower bound finds blocks the builder
    // forgot to tag.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        QVERIFY(block.userState() >= 0 && block.userState() < 5);
    QCOMPARE(document.findBlockByNumber(listItems[3]).text(), QStringLiteral("B"));
    QCOMPARE(document.findBlockByNumber(listItems[3] + 1).userState(), 3);
}

void TestReaderText::partsMakeTheSameDocument_data()
{
    QTest::addColumn<bool>("listMode");
    QTest::addColumn<bool>("chapterHeadings");
    QTest::addColumn<qsizetype>("partSize");
    // A part ends only at the end of an item, so the smallest size of 1 gives exactly one item per
    // part.
    QTest::newRow("paragraphs, an item a part") << false << false << qsizetype(1);
    QTest::newRow("paragraphs, a few verses a part") << false << false << qsizetype(40);
    QTest::newRow("paragraphs under chapter headings") << false << true << qsizetype(30);
    QTest::newRow("list, a verse a part") << true << false << qsizetype(1);
    QTest::newRow("list under chapter headings, a few a part") << true << true << qsizetype(40);
    QTest::newRow("list, all in one part") << true << false << qsizetype(100000);
}

void TestReaderText::partsMakeTheSameDocument()
{
    QFETCH(bool, listMode);
    QFETCH(bool, chapterHeadings);
    QFETCH(qsizetype, partSize);
    // Two chapters: headings, a new paragraph, a cross-reference, a
    // highlight and a selection, each in both chapters.
    QList<ScriptureVerse> verses = chapterWithHeadings();
    // The second chapter repeats the verse numbers of the first. Selection and highlight go by
    // number alone, so verse 2 is selected and verse 3 painted in both chapters.
    for (ScriptureVerse v : chapterWithHeadings()) {
        v.chapter = QStringLiteral("4");
        verses.append(v);
    }
    // Index 3 is verse 4 of chapter 3 and index 8 is verse 4 of chapter 4, five verses later.
    verses[3].reference = QStringLiteral("Yoh 1:1");
    verses[8].reference = QStringLiteral("Why 22:13");
    VerseDocument::Input input;
    input.verses = verses;
    input.listMode = listMode;
    input.selected = { QStringLiteral("2") };
    input.highlight = [](const QString &v) {
        return v == QLatin1String("3") ? std::optional<QColor>(QColor::fromRgba(0xFFFFB3BA)) : std::nullopt;
    };
    // Left unset in the other rows, where the document gets no chapter headings.
    if (chapterHeadings)
        input.chapterHeading = [](const ScriptureVerse &v) { return QStringLiteral("Kejadian ") + v.chapter; };
    input.style.fontFamily = QStringLiteral("Merriweather");
    input.style.fontColor = QColor::fromRgba(0xFF1A1A1A);
    input.style.numberFamily = QStringLiteral("Lato");

    QTextDocument whole;
    const QList<int> wholeItems = VerseDocument::build(&whole, input);

    // Built in parts over the text of another chapter: after each part the
    // document is the whole one's beginning, up to an item's end.
    QTextDocument parted;
    // A copy with a single verse of its own, so the input used for the comparison stays as it was.
    VerseDocument::Input other = input;
    other.verses = { verse("9", "Teks lama yang diganti") };
    VerseDocument::build(&parted, other);
    VerseDocument::PartBuild build(&parted, input);
    int parts = 0;
    qsizetype items = 0;
    bool finished = false;
    // The cap ends the loop if the build never reports that it is done; the check of finished
    // after the loop then fails instead of the test hanging.
    while (!finished && parts < 100) {
        finished = build.next(partSize);
        ++parts;
        const QList<int> &firstBlocks = build.firstBlocks();
        // Each part has to add at least one item, however small the part size is; a part without
        // progress would repeat for ever.
        QVERIFY(firstBlocks.size() > items);
        items = firstBlocks.size();
        QCOMPARE(firstBlocks, wholeItems.first(items));
        QVERIFY(!parted.toPlainText().contains(QStringLiteral("Teks lama")));
        QVERIFY(whole.toPlainText().startsWith(parted.toPlainText()));
        // While items are still to come, the document must end right where the next one begins. A
        // spare empty block at the end of a part would shift the later block numbers.
        if (items < wholeItems.size()) {
            QCOMPARE(parted.blockCount(), wholeItems[items]);
        }
        QCOMPARE(build.finished(), finished);
    }
    QVERIFY(finished);
    QCOMPARE(build.firstBlocks(), wholeItems);
    // The HTML holds formats and links as well as text, so differences that plain text would hide
    // are found here. It does not hold the user state of the blocks, which the loop below compares
    // separately.
    QCOMPARE(parted.toHtml(), whole.toHtml());
    for (QTextBlock a = whole.begin(), b = parted.begin(); a.isValid(); a = a.next(), b = b.next())
        QCOMPARE(b.userState(), a.userState());
    if (partSize == 1)
        QCOMPARE(parts, wholeItems.size());
    if (partSize >= 100000)
        QCOMPARE(parts, 1);
}

void TestReaderText::wheelMovesTheTextAtOnce_data()
{
    QTest::addColumn<double>("contentY");
    QTest::addColumn<double>("contentHeight");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<double>("expected");
    // A view 500 high, lines 25 apart.
    QTest::newRow("a notch down: three lines") << 100.0 << 3000.0 << -120.0 << 0.0 << 175.0;
    // A notch is an angle of 120 and moves three lines of 25, that is 75. A positive angle scrolls
    // towards the start, so 100 becomes 25.
    QTest::newRow("a notch up") << 100.0 << 3000.0 << 120.0 << 0.0 << 25.0;
    // Half a notch moves 37.5, and the resulting 137.5 is rounded to 138.
    QTest::newRow("half a notch (a fine wheel), on a whole pixel") << 100.0 << 3000.0 << -60.0 << 0.0 << 138.0;
    // When a pixel distance is given, the angle is ignored: 100 plus 12 is 112, not 175.
    QTest::newRow("a touchpad's pixels win") << 100.0 << 3000.0 << -120.0 << -12.0 << 112.0;
    QTest::newRow("not above the top") << 30.0 << 3000.0 << 240.0 << 0.0 << 0.0;
    // The last position is the content height less the view, 3000 - 500 = 2500, so the 2600 that
    // two notches would give is cut back.
    QTest::newRow("not below the end") << 2450.0 << 3000.0 << -240.0 << 0.0 << 2500.0;
    // Here the content height less the view is negative, -200. The position stays at 0 and does
    // not follow it below the top.
    QTest::newRow("a text shorter than the view") << 0.0 << 300.0 << -120.0 << 0.0 << 0.0;
}

void TestReaderText::wheelMovesTheTextAtOnce()
{
    QFETCH(double, contentY);
    QFETCH(double, contentHeight);
    QFETCH(double, angle);
    QFETCH(double, pixels);
    QFETCH(double, expected);
    QCOMPARE(ReaderText::wheelScrolled(contentY, contentHeight, 500, 25, angle, pixels), expected);
}

void TestReaderText::bookSplit_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QRectF>("hinge");
    QTest::addColumn<double>("bodyLeft");
    QTest::addColumn<double>("panel");
    QTest::addColumn<double>("gap");
    QTest::addColumn<bool>("divider");
    QTest::addColumn<double>("readerX");

    // The hinge is given in window coordinates and the body begins at 80. The hinge thus starts
    // 150 into the body, too little for a panel, and the reader begins after its 20 of width, at
    // 170.
    QTest::newRow("hinge 150 from the body: no panel") << 900.0 << QRectF(230, 0, 20, 800) << 80.0
                                                        << 0.0 << 170.0 << false << 170.0;
    QTest::newRow("hinge 300 from the body: panel up to it") << 900.0 << QRectF(380, 0, 20, 800) << 80.0
                                                              << 300.0 << 20.0 << false << 320.0;
    // The hinge ends at 30, before the body begins at 80, so it takes nothing from the body.
    QTest::newRow("hinge left of the body: nothing blank") << 900.0 << QRectF(10, 0, 20, 800) << 80.0
                                                            << 0.0 << 0.0 << false << 0.0;
    QTest::newRow("600 wide, hinge at the edge: reader alone") << 600.0 << QRectF(600, 0, 0, 800) << 0.0
                                                                << 0.0 << 0.0 << false << 0.0;
    // With no panel edge given by the hinge, the panel takes 280 of the 700. The divider adds 1,
    // which puts the reader at 281.
    QTest::newRow("700 wide, hinge at the edge: panel and divider") << 700.0 << QRectF(700, 0, 0, 800) << 0.0
                                                                     << 280.0 << 0.0 << true << 281.0;
    QTest::newRow("wide body: panel at most 360") << 1400.0 << QRectF(1400, 0, 0, 800) << 0.0
                                                   << 360.0 << 0.0 << true << 361.0;
}

void TestReaderText::bookSplit()
{
    QFETCH(double, width);
    QFETCH(QRectF, hinge);
    QFETCH(double, bodyLeft);
    QFETCH(double, panel);
    QFETCH(double, gap);
    QFETCH(bool, divider);
    QFETCH(double, readerX);
    // In the rows above the reader's x is the panel width plus the gap, plus 1 where there is a
    // divider; 300 + 20 gives 320, for example. A change to one of these values has to keep the
    // sum right.
    const ReaderFoldGeometry::BookSplit split = ReaderFoldGeometry::bookSplit(width, hinge, bodyLeft);
    QCOMPARE(split.panelWidth, panel);
    QCOMPARE(split.gapWidth, gap);
    QCOMPARE(split.divider, divider);
    QCOMPARE(split.readerX, readerX);
}

// The three expected values are the reader's height, the gap left for the hinge and the top of the
// controls. With the body starting at 100 and the hinge at 400, the reader gets 300, and the
// controls start at 300 + 30 = 330.
void TestReaderText::tabletopSplit()
{
    using ReaderFoldGeometry::TabletopSplit;
    // The reader ends at the hinge, the controls start below it.
    QCOMPARE(ReaderFoldGeometry::tabletopSplit(700, QRectF(0, 400, 800, 30), 100), (TabletopSplit { 300, 30, 330 }));
    // A hinge above the body leaves the reader no height; one below it, all of it.
    QCOMPARE(ReaderFoldGeometry::tabletopSplit(700, QRectF(0, 50, 800, 30), 100), (TabletopSplit { 0, 30, 30 }));
    // The hinge lies 800 below the top of the body, but the reader's height is held at the body's
    // 700. The gap of 30 is still added, which gives 730 for the controls.
    QCOMPARE(ReaderFoldGeometry::tabletopSplit(700, QRectF(0, 900, 800, 30), 100), (TabletopSplit { 700, 30, 730 }));
}

QTEST_MAIN(TestReaderText)
#include "tst_reader_text.moc"
