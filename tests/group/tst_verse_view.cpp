/*
 * Builds a small fixed reading that crosses chapter and book borders and checks the text helpers,
 * the paragraph grouping, the built document and the verse view against it. The tests at the start
 * call the helpers or a bare VerseViewState directly; later ones call showView(), which loads the
 * QML view into a real window and hands it the same reading. From there a test drives the view by
 * mouse, keyboard or toggleVerse() and reads the outcome from the shared m_state, the fixture's
 * recorded requests or the navigator's signals. Tests that need an account call signIn() before
 * showView(). The fixture, window and view are replaced for each test run, so no selection carries
 * over.
 */
#include "../alkitab/ArchiveFixture.h"

#include "core/services/AppNavigator.h"
#include "features/alkitab/presentation/ReaderText.h"
#include "features/alkitab/presentation/VerseDocument.h"
#include "features/alkitab/presentation/providers/ReaderSettingsNotifier.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/group/presentation/widgets/VerseViewState.h"

#include <QuickItems.h>
#include <QtQuickTest/quicktest.h>

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {

ScriptureVerse verse(int bookId, const QString &abbr, const QString &chapter, const QString &number,
                     const QString &text = QString(), const QString &title = QString(), bool newParagraph = false)
{
    // The id packs the place into one number: book 1, chapter 4, verse 1 gives 1 * 10000 + 4 * 100
    // + 1 = 10401. It stays unique while chapters and verses are below 100.
    ScriptureVerse v;
    v.id = bookId * 10000 + chapter.toInt() * 100 + number.toInt();
    v.scriptureBookId = bookId;
    v.abbr = abbr;
    v.chapter = chapter;
    v.verse = number;
    // An empty text is replaced by a generated one such as "Ayat 4:1", so a verse made without
    // text still has something to display.
    v.text = text.isEmpty() ? QStringLiteral("Ayat ") + chapter + QLatin1Char(':') + number : text;
    // Without a title the optional stays unset, which is different from an empty title: shape()
    // prints "-" only for the unset one.
    if (!title.isEmpty())
        v.title = title;
    v.isNewParagraph = newParagraph;
    return v;
}

/// A reading from the end of Genesis 3 into Genesis 4, then one verse of
/// Exodus 1 (a book the name map lacks): verse 1 and 24 appear twice.
QList<ScriptureVerse> reading()
{
    // Tests address these verses by position: 0 and 1 are Genesis 3:23 and 3:24, 2 to 4 are
    // Genesis 4:1 to 4:3, and 5 is Exodus 1:1. Reordering or inserting a verse shifts the indices
    // used with toggleVerse() and tapVerse(). Positions 2 and 5 share verse number 1, so code that
    // matches on the number alone picks the wrong verse.
    return { verse(1, "Kej", "3", "23", "Lalu TUHAN Allah mengusir dia"),
             verse(1, "Kej", "3", "24", "Ia menghalau manusia itu", QString(), true),
             verse(1, "Kej", "4", "1", "Kemudian manusia itu bersetubuh", QString(), true),
             verse(1, "Kej", "4", "2", "Selanjutnya dilahirkannyalah Habel"),
             verse(1, "Kej", "4", "3", "Setelah beberapa waktu", QStringLiteral("Kain dan Habel")),
             verse(2, "Kel", "1", "1", "Inilah nama-nama") };
}

// Exodus is left out on purpose of the tests: its heading has to fall back to the abbreviation,
// "Kel 1", while Genesis gets "Kejadian".
const QHash<int, QString> bookNames { { 1, QStringLiteral("Kejadian") } };

/// "<chapter heading>|<title>|<chapter>:<verses>" per block ("-" for none).
QStringList shape(const QList<ParagraphBlock> &blocks)
{
    QStringList out;
    for (const ParagraphBlock &block : blocks) {
        QStringList numbers;
        for (const ScriptureVerse &v : block.verses)
            numbers.append(v.chapter + QLatin1Char(':') + v.verse);
        // A block headed "Kejadian 4" without a title, holding two verses, becomes "Kejadian
        // 4|-|4:1,4:2". One string per block lets a whole grouping be compared at once.
        out.append(block.chapterHeading.value_or(QStringLiteral("-")) + QLatin1Char('|')
                   + block.title.value_or(QStringLiteral("-")) + QLatin1Char('|') + numbers.join(QLatin1Char(',')));
    }
    return out;
}

UserHighlight highlightOf(int bookId, const QString &chapter, const QStringList &verses, const QString &color)
{
    UserHighlight h;
    h.bookId = bookId;
    h.chapter = chapter;
    h.verses = verses;
    h.color = color;
    return h;
}

} // namespace

/// The verse flow of a reading: headings per chapter, the selection kept
/// within one chapter, and its actions against the stand-in archive.
class TestVerseView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs initTestCase() once, and init() and cleanup() around every test function and
    // every row of its data table. A slot ending in _data supplies the rows for the slot of the
    // same name without the suffix.
    void initTestCase();
    void init();
    void cleanup();

    void referenceText_data();
    void referenceText();
    void shareAndQuoteTextStayInTheChapter();
    void paragraphsBreakAtEveryChapter();
    void documentHeadsEachChapter_data();
    void documentHeadsEachChapter();
    void highlightColourOfAVerse_data();
    void highlightColourOfAVerse();
    void selectionStaysInOneChapter();
    void tapPicksTheVerseOfItsChapter_data();
    void tapPicksTheVerseOfItsChapter();
    void keyboardWalksAndSelectsVerses();
    void highlightSendsDecimalColourAndSortedVerses();
    void withoutSignInNothingIsSavedOrOpened_data();
    void withoutSignInNothingIsSavedOrOpened();
    void noteGetsTheChaptersVerses();
    void contentStates();

private:
    // Returns false when the view can't be loaded or shown, so callers wrap it in QVERIFY. It has
    // to succeed before click(), tapVerse() or m_state is used.
    bool showView(const QString &readingMode = QStringLiteral("paragraph"));
    void signIn();
    bool click(const QString &name);
    bool tapVerse(int index);

    // Holds the settings files of the run; the directory is deleted when the test object goes
    // away.
    QTemporaryDir m_preferences;
    // Declared before the window and the view, so that even implicit destruction, which runs in
    // reverse order, removes those two while the fixture and its QML engine still exist.
    std::unique_ptr<ArchiveFixture> m_fixture;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_view;
    // Not owned here: the state is read from the view's verseState property. The QPointer turns
    // null by itself when that object is destroyed.
    QPointer<VerseViewState> m_state;
};

void TestVerseView::initTestCase()
{
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; later
    // calls have no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    // Settings are redirected before the first QSettings object is made, so the clear() in init()
    // works on the temporary directory.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestVerseView::init()
{
    // Any warning logged during a test fails it, QML binding errors included. The setting lasts
    // for one test function only, so it is renewed here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Emptied before the fixture is built, so that a reading mode saved by an earlier test can't
    // be picked up by the new one.
    QSettings().clear();
    m_fixture = std::make_unique<ArchiveFixture>();
}

void TestVerseView::cleanup()
{
    // The view goes first, while its window and the engine that created it are alive; the fixture,
    // through which the engine is reached, goes last.
    m_view.reset();
    m_window.reset();
    m_fixture.reset();
}

bool TestVerseView::showView(const QString &readingMode)
{
    // The mode is saved before the component is created, so the view starts in it instead of
    // switching later.
    ReaderSettings settings = m_fixture->scope->get<ReaderSettingsNotifier>()->settings();
    settings.readingMode = readingMode;
    m_fixture->scope->get<ReaderSettingsNotifier>()->saveSettings(settings);
    QQmlEngine *qml = m_fixture->engine->qmlEngine();
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(
            qml, QUrl(QStringLiteral("qrc:/Orvelia/features/group/presentation/widgets/VerseView.qml")));
    // create() gives null on a load error, and the cast gives null if the root isn't an item; both
    // end in the branch below, which prints the component's errors.
    m_view.reset(qobject_cast<QQuickItem *>(component.create()));
    if (!m_view) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(700, 900);
    // This sets only the visual parent. Ownership stays with m_view, which is why the view can be
    // reset separately in cleanup().
    m_view->setParentItem(m_window->contentItem());
    m_view->setSize(QSizeF(700, 900));
    m_state = m_view->property("verseState").value<VerseViewState *>();
    if (!m_state)
        return false;
    m_state->setBookNameMap(bookNames);
    m_state->setVerseList(reading());
    m_window->show();
    // Exposure means the window can take events; polishing means the items have their final
    // layout. Clicks are computed from item geometry, so both are awaited.
    return QTest::qWaitForWindowExposed(m_window.get()) && QQuickTest::qWaitForPolish(m_window.get());
}

void TestVerseView::signIn()
{
    // login() is a coroutine. waitFor() spins an event loop until it finishes, so the session is
    // in place when this helper returns.
    auto login = m_fixture->scope->get<AuthNotifier>()->login(QStringLiteral("6281200000001"),
                                                              QStringLiteral("member123"));
    QVERIFY(QCoro::waitFor(std::move(login)));
}

bool TestVerseView::click(const QString &name)
{
    // A missing or disabled item yields false and no click, so a test fails at its click instead
    // of waiting for an effect that can't come.
    QQuickItem *target = findQuickItem(m_window->contentItem(), name, true);
    if (!target || !target->isEnabled() || !QQuickTest::qWaitForPolish(m_window.get()))
        return false;
    // Scene coordinates of an item in a window equal the window's own, so the mapped centre can go
    // straight to mouseClick().
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

/// Clicks the middle of the text of the verse at `index` of the reading.
bool TestVerseView::tapVerse(int index)
{
    auto *text = findQuickItem(m_window->contentItem(), QStringLiteral("verseText"));
    const QRectF band = m_state->verseBounds(index);
    if (!text || band.isEmpty())
        return false;
    // The verse's text lies within its band; find a point on it.
    const ScriptureVerse target = m_state->verseList().at(index);
    // The link is made from the verse number alone, so Genesis 4:1 and Exodus 1:1 carry the same
    // one. The link finds candidates; the vertical band then tells which chapter a candidate
    // belongs to.
    QTextDocument *document = m_state->document();
    for (QTextBlock block = document->findBlock(0); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Fragments with fewer than four visible characters are skipped, such as one holding
            // just a verse number. That also leaves room for the offset of two characters used
            // below.
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != VerseDocument::verseLink(target.verse)
                || fragment.text().trimmed().size() < 4)
                continue;
            QRectF rect;
            // positionToRectangle is a method of the QML text item, so it is called by name. It
            // returns the cursor rectangle at that position in the item's own coordinates.
            QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                      Q_ARG(int, fragment.position() + 2));
            // The band is moved down by 8 before the comparison, with 1 of slack at the top. For a
            // band from 100 to 140, a rectangle whose top lies between 107 and 148 is accepted.
            if (rect.top() < band.top() + 8 - 1 || rect.top() > band.bottom() + 8)
                continue;
            const QPointF point = text->mapToScene(rect.center());
            QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, point.toPoint());
            return true;
        }
    }
    return false;
}

void TestVerseView::referenceText_data()
{
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("expected");

    // Sorted, 5, 1, 3, 2 becomes 1, 2, 3, 5: the neighbours 1 to 3 join into "1-3" and 5 stands
    // alone.
    QTest::newRow("runs and a single") << "4" << QStringList { "5", "1", "3", "2" } << "Kej 4:1-3,5";
    QTest::newRow("single, runs, single") << "4" << QStringList { "7", "3", "4", "5", "9" } << "Kej 4:3-5,7,9";
    QTest::newRow("one verse") << "3" << QStringList { "24" } << "Kej 3:24";
    // With no verses the whole reference is empty; the abbreviation and chapter aren't printed on
    // their own.
    QTest::newRow("nothing") << "3" << QStringList {} << "";
}

void TestVerseView::referenceText()
{
    QFETCH(QString, chapter);
    QFETCH(QStringList, selected);
    QFETCH(QString, expected);
    // Numbers such as 7 and 9 aren't in the reading at all. The reference is formed from the
    // selected numbers, and the reading supplies the abbreviation for the book.
    QCOMPARE(ReadingVerseText::reference(reading(), 1, chapter, selected), expected);
    // The abbreviation is that of the selection's book, not of the first verse.
    if (!selected.isEmpty())
        QVERIFY(ReadingVerseText::reference(reading(), 2, QStringLiteral("1"), selected).startsWith("Kel 1:"));
}

void TestVerseView::shareAndQuoteTextStayInTheChapter()
{
    // Verse 1 exists in Genesis 4 and Exodus 1; only the selection's chapter counts.
    const QStringList selected { QStringLiteral("2"), QStringLiteral("1") };
    // The selection is 2, 1, yet the text comes out as verse 1 and then 2: reading order counts,
    // not the order of selecting. Sharing joins the verses with spaces and appends the reference;
    // quoting puts each numbered verse on its own line.
    QCOMPARE(ReadingVerseText::shareText(reading(), 1, QStringLiteral("4"), selected),
             QStringLiteral("Kemudian manusia itu bersetubuh Selanjutnya dilahirkannyalah Habel (Kej 4:1-2)"));
    QCOMPARE(ReadingVerseText::quoteText(reading(), 1, QStringLiteral("4"), selected),
             QStringLiteral("1. Kemudian manusia itu bersetubuh\n2. Selanjutnya dilahirkannyalah Habel"));
    QCOMPARE(ReadingVerseText::shareText(reading(), 2, QStringLiteral("1"), { QStringLiteral("1") }),
             QStringLiteral("Inilah nama-nama (Kel 1:1)"));
}

void TestVerseView::paragraphsBreakAtEveryChapter()
{
    // The heading function is asked per verse, and a heading appears only on the block that opens
    // a chapter. Verse 3:24 starts a new block by its flag but stays in chapter 3, so its heading
    // is "-".
    const auto heading = [](const ScriptureVerse &v) { return chapterHeadingFor(v, bookNames); };
    // The new-paragraph flag on the first verse of a chapter starts only one block;
    // a book without a name is headed by its abbreviation.
    QCOMPARE(shape(groupParagraphs(reading(), heading)),
             QStringList({ "Kejadian 3|-|3:23", "-|-|3:24", "Kejadian 4|-|4:1,4:2", "-|Kain dan Habel|4:3",
                           "Kel 1|-|1:1" }));
    // Once the name arrives, the heading switches to it.
    QHash<int, QString> more = bookNames;
    // Works on a copy because bookNames is shared by the other tests. The last block is the one
    // for Exodus.
    more.insert(2, QStringLiteral("Keluaran"));
    QCOMPARE(groupParagraphs(reading(), [&](const ScriptureVerse &v) { return chapterHeadingFor(v, more); })
                     .last()
                     .chapterHeading,
             std::optional<QString>(QStringLiteral("Keluaran 1")));
    // Without headings the reader's single chapter is cut as before.
    QCOMPARE(shape(groupParagraphs(reading().mid(2, 3))),
             QStringList({ "-|-|4:1,4:2", "-|Kain dan Habel|4:3" }));
}

void TestVerseView::documentHeadsEachChapter_data()
{
    QTest::addColumn<bool>("listMode");
    QTest::newRow("paragraphs") << false;
    QTest::newRow("list") << true;
}

void TestVerseView::documentHeadsEachChapter()
{
    QFETCH(bool, listMode);
    VerseDocument::Input input;
    input.verses = reading();
    // Genesis 4:2 gets a cross-reference so that turning showReferences off has something to
    // suppress; without it the last check would pass trivially.
    input.verses[3].reference = QStringLiteral("Ibr 11:4");
    input.listMode = listMode;
    input.chapterHeading = [](const ScriptureVerse &v) { return chapterHeadingFor(v, bookNames); };
    input.showReferences = false;
    input.style.fontSize = 20;
    input.style.headingColor = QColor(Qt::darkBlue);
    QTextDocument document;
    // The returned numbers are block numbers, one of which is looked up again below through
    // findBlockByNumber().
    const QList<int> items = VerseDocument::build(&document, input);

    QStringList headings;
    QList<double> above;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // -1 is the state of a text block on which none has been set. Headings are recognised by
        // it here, so build() has to give verse blocks another state.
        if (block.userState() != -1)
            continue;
        headings.append(block.text());
        above.append(block.blockFormat().topMargin());
        QCOMPARE(block.begin().fragment().charFormat().foreground().color(), QColor(Qt::darkBlue));
    }
    QCOMPARE(headings, QStringList({ "Kejadian 3", "Kejadian 4", "Kel 1" }));
    // The first heading gets the smaller top margin, 12, and the two that follow other text get
    // 28.
    QCOMPARE(above, QList<double>({ 12, 28, 28 }));
    // An item starts at the heading above it.
    QCOMPARE(document.findBlockByNumber(items.first()).text(), QStringLiteral("Kejadian 3"));
    // No cross-reference marker in a reading.
    QVERIFY(!document.toPlainText().contains(QStringLiteral("bookmarks")));
}

void TestVerseView::highlightColourOfAVerse_data()
{
    // Colours arrive as text holding an ARGB value: 4294947770 is 0xFFFFB3BA, and the surrounding
    // spaces are tolerated. An invalid QColor in the expected column means that no colour applies.
    QTest::addColumn<QList<UserHighlight>>("highlights");
    QTest::addColumn<QColor>("expected");

    // Of Genesis 4:1.
    QTest::newRow("decimal") << QList<UserHighlight> { highlightOf(1, "4", { "1", "2" }, " 4294947770 ") }
                             << QColor::fromRgba(0xFFFFB3BA);
    QTest::newRow("hexadecimal") << QList<UserHighlight> { highlightOf(1, "4", { "1" }, "0xFFBAFFC9") }
                                 << QColor::fromRgba(0xFFBAFFC9);
    QTest::newRow("first one wins")
            << QList<UserHighlight> { highlightOf(1, "4", { "1" }, "4290445257"), highlightOf(1, "4", { "1" }, "4294947770") }
            << QColor::fromRgba(0xFFBAFFC9);
    // The first highlight covering the verse decides even if its colour can't be parsed; the
    // search doesn't go on to the valid one behind it.
    QTest::newRow("not a number hides a later one")
            << QList<UserHighlight> { highlightOf(1, "4", { "1" }, "kuning"), highlightOf(1, "4", { "1" }, "4294947770") }
            << QColor();
    // Both entries name verse 1, but one has another chapter and the other another book, so all
    // three parts have to match.
    QTest::newRow("same number, other chapter")
            << QList<UserHighlight> { highlightOf(1, "3", { "1" }, "4294947770"), highlightOf(2, "4", { "1" }, "4294947770") }
            << QColor();
}

void TestVerseView::highlightColourOfAVerse()
{
    QFETCH(QList<UserHighlight>, highlights);
    QFETCH(QColor, expected);
    // Position 2 is Genesis 4:1. value_or() maps a missing colour to an invalid QColor, which
    // makes it comparable with the table.
    const std::optional<QColor> colour = ReadingVerseText::highlightColor(highlights, reading().at(2));
    QCOMPARE(colour.value_or(QColor()), expected);
}

void TestVerseView::selectionStaysInOneChapter()
{
    // A bare state object is enough here: toggling and the selection work without a view or a
    // window.
    VerseViewState state;
    state.setVerseList(reading());
    QSignalSpy changed(&state, &VerseViewState::selectionChanged);

    state.toggleVerse(0); // 3:23
    state.toggleVerse(1); // 3:24
    QCOMPARE(state.selectedVerses(), QStringList({ "23", "24" }));
    QCOMPARE(state.selectionReference(), QStringLiteral("Kej 3:23-24"));
    // A verse of another chapter replaces the selection; the same number elsewhere is another verse.
    state.toggleVerse(2); // 4:1
    QCOMPARE(state.selectedChapter(), QStringLiteral("4"));
    QCOMPARE(state.selectedVerses(), QStringList({ "1" }));
    state.toggleVerse(5); // Exodus 1:1
    QCOMPARE(state.selectedBookId(), 2);
    QCOMPARE(state.selectedVerses(), QStringList({ "1" }));
    // Tapping it again empties the selection and forgets its chapter.
    state.toggleVerse(5);
    QVERIFY(state.selectedVerses().isEmpty());
    QCOMPARE(state.selectedBookId(), -1);
    QCOMPARE(state.selectedChapter(), QString());
    // Five toggles gave five signals, so replacing the selection with a verse of another chapter
    // announces one change, not a clearing and then an addition.
    QCOMPARE(changed.count(), 5);

    // New verses keep only the selected verses still shown.
    state.toggleVerse(2);
    state.toggleVerse(3);
    state.setVerseList(reading().mid(3));
    QCOMPARE(state.selectedVerses(), QStringList({ "2" }));
}

void TestVerseView::tapPicksTheVerseOfItsChapter_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("paragraphs") << "paragraph";
    QTest::newRow("list") << "list";
}

void TestVerseView::tapPicksTheVerseOfItsChapter()
{
    QFETCH(QString, mode);
    QVERIFY(showView(mode));
    QCOMPARE(m_state->listMode(), mode == QLatin1String("list"));

    // The order matters: after Exodus 1:1, a tap on Genesis 4:1 with the same link would deselect
    // it if only the number were compared. Instead the book and chapter have to switch.
    QVERIFY(tapVerse(5)); // Exodus 1:1
    QTRY_COMPARE(m_state->selectedBookId(), 2);
    QVERIFY(tapVerse(2)); // Genesis 4:1, the same number
    QTRY_COMPARE(m_state->selectedChapter(), QStringLiteral("4"));
    QCOMPARE(m_state->selectedBookId(), 1);
    QVERIFY(tapVerse(3));
    QTRY_COMPARE(m_state->selectedVerses(), QStringList({ "1", "2" }));
    auto *bar = findQuickItem(m_window->contentItem(), QStringLiteral("verseSelectionBar"));
    QVERIFY(bar->isVisible());
    QCOMPARE(findQuickItem(bar, QStringLiteral("selectionReference"))->property("text").toString(),
             QStringLiteral("Kej 4:1-2"));

    // Changing the display keeps the selection and the bar.
    ReaderSettings settings = m_fixture->scope->get<ReaderSettingsNotifier>()->settings();
    // Flips to the other mode, so the two rows together cover the change in both directions.
    settings.readingMode = mode == QLatin1String("list") ? QStringLiteral("paragraph") : QStringLiteral("list");
    m_fixture->scope->get<ReaderSettingsNotifier>()->saveSettings(settings);
    QCOMPARE(m_state->selectedVerses(), QStringList({ "1", "2" }));
    QVERIFY(bar->isVisible());

    // Closing the bar is also how the selection is dropped; the bar's visibility is retried, and
    // the selection is checked once it has gone.
    QVERIFY(click(QStringLiteral("selectionCloseButton")));
    QTRY_VERIFY(!bar->isVisible());
    QVERIFY(m_state->selectedVerses().isEmpty());
}

void TestVerseView::keyboardWalksAndSelectsVerses()
{
    QVERIFY(showView());
    auto *text = findQuickItem(m_window->contentItem(), QStringLiteral("verseText"));
    auto *mark = findQuickItem(m_window->contentItem(), QStringLiteral("focusVerseMark"));
    // Gaining focus puts the keyboard on the first verse, so the walk below starts from index 0.
    text->forceActiveFocus();
    QTRY_COMPARE(m_state->focusIndex(), 0);
    QTRY_VERIFY(mark->isVisible());
    QCOMPARE(m_state->focusLabel(), QStringLiteral("Kejadian 3:23: Lalu TUHAN Allah mengusir dia"));

    // Down twice reaches Genesis 4:1; Space selects it, Enter the next one too.
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QCOMPARE(m_state->focusIndex(), 2);
    QTest::keyClick(m_window.get(), Qt::Key_Space);
    // Moving on leaves the selected verse selected: Space took 4:1, and Return adds 4:2 at index 3
    // instead of replacing it.
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QCOMPARE(m_state->selectionReference(), QStringLiteral("Kej 4:1-2"));
    QVERIFY(m_state->focusLabel().startsWith(QStringLiteral("Kejadian 4:2, dipilih: ")));
    // The mark covers the keyboard's verse.
    const QRectF band = m_state->verseBounds(3);
    // The mark begins 4 above the text, which itself sits 8 below the band's coordinates. For a
    // band at y = 100 the mark is expected at 104.
    QTRY_COMPARE(mark->y(), band.y() + 8 - 4);
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(m_state->selectedVerses().isEmpty());
}

void TestVerseView::highlightSendsDecimalColourAndSortedVerses()
{
    signIn();
    QVERIFY(showView());
    // The id is looked up in the fixture instead of using the fixed 1 of reading(), because the
    // highlight is stored on the fixture's server and read back.
    const int genesis = m_fixture->bookId(QStringLiteral("Genesis"));
    QList<ScriptureVerse> verses;
    // Numbers start at 2, so index and verse number differ by two: toggling index 3 selects verse
    // 5. A mix-up of the two would show in the results.
    for (const char *number : { "2", "3", "4", "5", "6" })
        verses.append(verse(genesis, "Gen", "3", number));
    m_state->setVerseList(verses);
    m_state->toggleVerse(3); // 5
    m_state->toggleVerse(1); // 3
    m_state->toggleVerse(2); // 4
    // The state keeps the order of toggling. Sorting has to happen on the way out, which the
    // request body below confirms with 3, 4, 5.
    QCOMPARE(m_state->selectedVerses(), QStringList({ "5", "3", "4" }));

    QVERIFY(click(QStringLiteral("paletteColor:4")));
    QTRY_VERIFY(m_state->selectedVerses().isEmpty());
    const QStringList posts = m_fixture->requestsTo(QStringLiteral("POST /user/highlights"));
    QCOMPARE(posts.size(), 1);
    // requests and bodies run in parallel, so the index of a request also finds its body.
    const QJsonObject body = m_fixture->bodies.at(m_fixture->requests.indexOf(posts.first()));
    // 4290437631 is 0xFFBAE1FF written in decimal, the same colour that the painted text is
    // compared with further down.
    QCOMPARE(body.value("color").toVariant().toString(), QStringLiteral("4290437631"));
    QCOMPARE(body.value("reference").toString(), QStringLiteral("Gen 3:3-5"));
    QCOMPARE(body.value("verses").toVariant().toStringList(), QStringList({ "3", "4", "5" }));
    const QList<ArchiveStore::Highlight> stored = m_fixture->server->archives().highlights(1);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().verses, QList<int>({ 3, 4, 5 }));

    // The highlighted verses are painted in that colour, the others are not.
    QTRY_VERIFY(ReadingVerseText::highlightColor(m_fixture->scope->get<ArchiveNotifier>()->state().highlights,
                                                 verses[2])
                        .has_value());
    // Keyed by verse number, so several fragments of one verse count once, and keys() comes back
    // sorted. mid(6) cuts the prefix "verse:", leaving "4" from "verse:4".
    QMap<QString, QColor> painted;
    QTextDocument *document = m_state->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.anchorHref().startsWith(QLatin1String("verse:")) && format.hasProperty(QTextFormat::BackgroundBrush))
                painted[format.anchorHref().mid(6)] = format.background().color();
        }
    }
    QCOMPARE(painted.keys(), QStringList({ "3", "4", "5" }));
    QCOMPARE(painted.value("4"), QColor::fromRgba(0xFFBAE1FF));

    // Erasing sends the sorted numbers and clears the selection.
    m_state->toggleVerse(2);
    m_state->toggleVerse(1);
    QVERIFY(click(QStringLiteral("eraseHighlightButton")));
    QTRY_VERIFY(m_state->selectedVerses().isEmpty());
    const QStringList deletes = m_fixture->requestsTo(QStringLiteral("DELETE /user/highlights"));
    QCOMPARE(deletes.size(), 1);
    const QJsonObject erased = m_fixture->bodies.at(m_fixture->requests.indexOf(deletes.first()));
    QCOMPARE(erased.value("verses").toVariant().toStringList(), QStringList({ "3", "4" }));
}

void TestVerseView::withoutSignInNothingIsSavedOrOpened_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("highlight") << "paletteColor:0";
    QTest::newRow("erase") << "eraseHighlightButton";
    QTest::newRow("note") << "noteAction";
}

void TestVerseView::withoutSignInNothingIsSavedOrOpened()
{
    QFETCH(QString, button);
    // A stored session but no sign-in in this run.
    QVERIFY(showView());
    // Watches for a screen being opened, which is what the note row would do after signing in; the
    // other two rows would send a request instead.
    QSignalSpy pushes(m_fixture->scope->get<AppNavigator>(), &AppNavigator::pushRequested);
    m_state->toggleVerse(2);
    QVERIFY(click(button));
    QTRY_COMPARE(m_fixture->messages, QStringList({ "Silakan login terlebih dahulu." }));
    QVERIFY(m_fixture->requestsTo(QStringLiteral("POST /user/highlights")).isEmpty());
    QVERIFY(m_fixture->requestsTo(QStringLiteral("DELETE /user/highlights")).isEmpty());
    QCOMPARE(pushes.count(), 0);
    // Being refused leaves the selection as it was, unlike a successful highlight or erase, which
    // clears it.
    QCOMPARE(m_state->selectedVerses(), QStringList({ "1" }));
}

void TestVerseView::noteGetsTheChaptersVerses()
{
    signIn();
    QVERIFY(showView());
    QSignalSpy pushes(m_fixture->scope->get<AppNavigator>(), &AppNavigator::pushRequested);
    // Selected in reverse, so the verse numbers, reference and quote handed to the editor show
    // whether they were put in order.
    m_state->toggleVerse(3); // 4:2
    m_state->toggleVerse(2); // 4:1
    QVERIFY(click(QStringLiteral("noteAction")));
    QTRY_COMPARE(pushes.count(), 1);
    // The signal carries the screen's address first and then the map of properties for it.
    QVERIFY(pushes.first().at(0).toString().endsWith(QStringLiteral("NoteEditorScreen.qml")));
    const QVariantMap properties = pushes.first().at(1).toMap();
    QCOMPARE(properties.value("bookId").toInt(), 1);
    QCOMPARE(properties.value("chapter").toString(), QStringLiteral("4"));
    QCOMPARE(properties.value("verses").toStringList(), QStringList({ "1", "2" }));
    QCOMPARE(properties.value("reference").toString(), QStringLiteral("Kej 4:1-2"));
    QCOMPARE(properties.value("quoteText").toString(),
             QStringLiteral("1. Kemudian manusia itu bersetubuh\n2. Selanjutnya dilahirkannyalah Habel"));
    QCOMPARE(properties.value("embedded").toBool(), false);
}

void TestVerseView::contentStates()
{
    QVERIFY(showView());
    auto *message = findQuickItem(m_window->contentItem(), QStringLiteral("verseMessage"));
    auto *flow = findQuickItem(m_window->contentItem(), QStringLiteral("verseFlow"));
    QVERIFY(flow->isVisible() && !message->isVisible());
    m_view->setProperty("errorText", QStringLiteral("Gagal memuat ayat"));
    QVERIFY(message->isVisible() && !flow->isVisible());
    QCOMPARE(message->property("text").toString(), QStringLiteral("Gagal memuat ayat"));
    // The error text is still set at this point, so this also shows that loading takes precedence:
    // the message disappears although there is an error to display.
    m_view->setProperty("loading", true);
    QCOMPARE(m_state->contentState(), QStringLiteral("loading"));
    QVERIFY(!message->isVisible());
    // Both are reset, since either one left in place would hide the message for an empty reading
    // checked next.
    m_view->setProperty("loading", false);
    m_view->setProperty("errorText", QString());
    // Verses handed over as the service sends them.
    m_view->setProperty("verses", QVariantList {});
    QCOMPARE(message->property("text").toString(), QStringLiteral("Tidak ada ayat untuk bacaan ini."));
    // The plain maps use the service's key names, such as scripture_book_id, and may leave out the
    // title. Setting them replaces the reading given by showView().
    m_view->setProperty("verses",
                        QVariantList { QVariantMap { { "id", 7 }, { "scripture_book_id", 1 }, { "abbr", "Kej" },
                                                     { "chapter", "1" }, { "verse", "1" },
                                                     { "text", "Pada mulanya" } } });
    QCOMPARE(m_state->verseList().size(), 1);
    QVERIFY(flow->isVisible());
}

// Supplies main() with an application object and runs the slots. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestVerseView)
#include "tst_verse_view.moc"
