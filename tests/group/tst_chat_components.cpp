/*
 * Shows the chat's QML components one at a time in a real window, drives them with mouse and
 * keyboard events, and compares their properties, geometry and signals with what is expected. The
 * rules in chat_view that need no window, such as splitting text into runs or summing up
 * reactions, are called directly. init() builds a fresh engine and AppScope for every data row,
 * and show() wraps a piece of QML in an ApplicationWindow on that engine. A test then finds items
 * by object name and waits with the QTRY macros wherever layout or animation has to finish first.
 */
#include "QuickItems.h"

#include "core/config/AppEnv.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "features/group/presentation/ChatViewRules.h"

#include <Engine.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

using chat_view::MentionRun;

namespace {

/// Runs written as "text" (plain), "text|M" (mention), "text|H" (hit) or "text|MH".
QStringList describe(const QList<MentionRun> &runs)
{
    QStringList out;
    for (const MentionRun &run : runs) {
        // M comes before H, so a run that is both is written "tas|MH"; a run with neither mark is
        // written without the bar.
        QString marks = QString(run.mention ? QStringLiteral("M") : QString()) + (run.hit ? QStringLiteral("H") : QString());
        out.append(marks.isEmpty() ? run.text : run.text + QLatin1Char('|') + marks);
    }
    return out;
}

// One reaction in the shape the components read: the name sits in a nested user map, next to the
// emoji and the time.
QVariantMap reaction(const QString &emoji, const QString &name = QStringLiteral("Ana"))
{
    return { { QStringLiteral("emoji"), emoji },
             { QStringLiteral("user"), QVariantMap { { QStringLiteral("name"), name } } },
             { QStringLiteral("created_at"), QStringLiteral("2026-01-05T08:30:00") } };
}

// Keeps the order and the repetitions of the emojis, since both matter to the summary.
QVariantList reactions(const QStringList &emojis)
{
    QVariantList list;
    for (const QString &emoji : emojis)
        list.append(reaction(emoji));
    return list;
}

/// A property of QML's `var` type as a plain variant.
QVariant plain(const QVariant &value)
{
    // A variant that holds no QJSValue comes back unchanged, so callers need not know how a
    // property is stored.
    return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}

// In scene coordinates, as the mouse functions of QTest expect for a window. It is worked out at
// the time of the call, so the item must have been laid out before.
QPointF centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

/// The chat's view components: mention and search-hit marking, badges,
/// reaction summaries, the bubble's width and its long press, the
/// suggestion list, the search bar, the mention navigator and the line menu.
class TestChatComponents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void mentionRuns_data();
    void mentionRuns();
    void mentionTextShowsTypedText();
    void shownContent_data();
    void shownContent();
    void mentionColor_data();
    void mentionColor();
    void countBadge_data();
    void countBadge();
    void reactionSummary_data();
    void reactionSummary();
    void reactionDetailsTitle_data();
    void reactionDetailsTitle();
    void replyQuote_data();
    void replyQuote();
    void bubbleWidth_data();
    void bubbleWidth();
    void bubbleTextKeepsClearOfTheTime_data();
    void bubbleTextKeepsClearOfTheTime();
    void longPress_data();
    void longPress();
    void suggestionList_data();
    void suggestionList();
    void searchBar_data();
    void searchBar();
    void mentionNavigator();
    void lineMenu();

private:
    /// A window of `width` holding `body` (QML with `import Orvelia` in force).
    std::unique_ptr<QQuickWindow> show(const QString &body, int width = 600, int height = 800);

    // The windows from show() are locals of their tests and so are gone before cleanup() drops the
    // engine they were created with.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
};

// The style has to be chosen before Qt Quick Controls is first loaded, so this runs once, ahead of
// every engine made in init().
void TestChatComponents::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

// Runs before each data row, not just each test function, so no QML state or singleton carries
// over from one row to the next.
void TestChatComponents::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Loaded before the engine and the scope are made. The address is on the local host, so a
    // component that did make a request would not leave the machine.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    // Lets the engine find the module named in "import Orvelia" among the compiled resources.
    m_engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    // Turns a QML warning, such as a binding to something undefined, into a test failure. QFAIL
    // returns only from this lambda: the failure is recorded, but the test body runs on to its
    // next check.
    connect(m_engine->qmlEngine(), &QQmlEngine::warnings, this, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            QFAIL(qPrintable(warning.toString()));
    });
}

void TestChatComponents::cleanup()
{
    m_engine.reset();
    m_scope.reset();
    AppEnv::reset();
}

// Returns null when the QML does not compile or the window does not appear, so callers check the
// result with QVERIFY before using it. The body goes in with the last arg() call; a percent sign
// with a digit in it is therefore not taken for a place to fill in.
std::unique_ptr<QQuickWindow> TestChatComponents::show(const QString &body, int width, int height)
{
    QQmlComponent component(m_engine->qmlEngine());
    component.setData(QStringLiteral(R"(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    width: %1
    height: %2
    visible: true
    %3
})")
                              .arg(width)
                              .arg(height)
                              .arg(body)
                              .toUtf8(),
                      QUrl(QStringLiteral("qrc:/tst_chat_components.qml")));
    // create() gives null for QML with errors, and the cast keeps it null. The returned pointer
    // owns the window and everything in it.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        // Besides printing the reason, this warning fails the test by itself through the pattern
        // set in init().
        qWarning().noquote() << component.errorString();
        return window;
    }
    // Clicks, focus and geometry are dependable only once the window is exposed. The empty result
    // destroys the window that never showed.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return {};
    return window;
}

// The expected runs use the notation of describe(). Joined together without their marks, they give
// back the content unchanged, including its upper and lower case.
void TestChatComponents::mentionRuns_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("highlight");
    QTest::addColumn<QStringList>("runs");

    QTest::newRow("no names, no query: one plain run")
            << "halo semua" << QStringList {} << QString() << QStringList { "halo semua" };
    QTest::newRow("empty text") << "" << QStringList { "Ana" } << "a" << QStringList {};
    QTest::newRow("a mention inside the text")
            << "hai @Ana, apa kabar" << QStringList { "Ana" } << QString()
            << QStringList { "hai ", "@Ana|M", ", apa kabar" };
    // The shorter name is listed first on purpose: the order of the names must not decide, or
    // "@Anastasia" would be marked as "@Ana" with "stasia" left over.
    QTest::newRow("the longer name is marked whole, the shorter one separately")
            << "@Anastasia dan @Ana" << QStringList { "Ana", "Anastasia" } << QString()
            << QStringList { "@Anastasia|M", " dan ", "@Ana|M" };
    QTest::newRow("a two-word name wins over its first word")
            << "@Ana Maria datang" << QStringList { "Ana", "Ana Maria" } << QString()
            << QStringList { "@Ana Maria|M", " datang" };
    // An empty name must be dropped, as it would otherwise match a bare "@".
    QTest::newRow("blank names ignored, a name listed twice marks every mention")
            << "@Budi @Budi" << QStringList { " ", "", "Budi", "Budi" } << QString()
            << QStringList { "@Budi|M", " ", "@Budi|M" };
    QTest::newRow("mentions are case-sensitive") << "@ana" << QStringList { "Ana" } << QString() << QStringList { "@ana" };
    // Taken as a regular expression, the dot would also match the "x" in "@Axi".
    QTest::newRow("a name is taken literally, not as a pattern")
            << "@A.i dan @Axi" << QStringList { "A.i" } << QString() << QStringList { "@A.i|M", " dan @Axi" };
    QTest::newRow("search ignores case") << "Ayo DOA pagi" << QStringList {} << "doa"
                                         << QStringList { "Ayo ", "DOA|H", " pagi" };
    // The hit cuts the mention in three: "@Anas" before it, "tas" with both marks, and "ia" after
    // it, which is still part of the mention.
    QTest::newRow("a hit over part of a mention")
            << "hai @Anastasia!" << QStringList { "Anastasia" } << "tas"
            << QStringList { "hai ", "@Anas|M", "tas|MH", "ia|M", "!" };
    // The hits start at 0 and 2. They touch without overlapping and carry the same marks, so they
    // come out as one run of four letters.
    QTest::newRow("hits do not overlap: aa in aaaa") << "aaaa" << QStringList {} << "aa" << QStringList { "aaaa|H" };
    // After the hit at 0 the search goes on from 3, where one letter is too short for another hit.
    QTest::newRow("aaa in aaaa marks the first three") << "aaaa" << QStringList {} << "aaa"
                                                       << QStringList { "aaa|H", "a" };
    QTest::newRow("the query is trimmed") << "doa pagi" << QStringList {} << "  pagi " << QStringList { "doa ", "pagi|H" };
    QTest::newRow("a query of spaces highlights nothing") << "doa pagi" << QStringList {} << "   "
                                                          << QStringList { "doa pagi" };
    // The tags are ordinary characters here and can even be searched for; the hit ends after "<b>"
    // and the rest stays plain.
    QTest::newRow("markup typed by a member stays text")
            << "<b>x</b> @Ana" << QStringList { "Ana" } << "<b>" << QStringList { "<b>|H", "x</b> ", "@Ana|M" };
}

void TestChatComponents::mentionRuns()
{
    QFETCH(QString, content);
    QFETCH(QStringList, names);
    QFETCH(QString, highlight);
    QFETCH(QStringList, runs);
    QCOMPARE(describe(chat_view::mentionRuns(content, names, highlight)), runs);
}

// Lengths are counted in UTF-16 units, and the cut must not fall inside something the reader sees
// as one character. Where it would, the whole character is left out.
void TestChatComponents::shownContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("kept");

    // Taken from the rule itself, so the rows move along if the limit is changed.
    const int limit = int(chat_view::shownContentLength);
    const QString emoji = QString::fromUtf8("\U0001F64F");
    // Three emojis of two units each with two joiners between them: eight units that show as a
    // single picture.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // kept: how many units of `content` show before the notice; -1 for all.
    QTest::newRow("short") << "Amin" << -1;
    QTest::newRow("at the limit") << QString(limit, QLatin1Char('a')) << -1;
    QTest::newRow("one over") << QString(limit + 1, QLatin1Char('a')) << limit;
    // The emoji takes two units, the first of them just inside the limit. Cutting at the limit
    // would leave half a surrogate pair, so the text ends one unit earlier.
    QTest::newRow("an emoji across the limit stays whole or goes")
            << QString(limit - 1, QLatin1Char('a')) + emoji + QStringLiteral("b") << limit - 1;
    // Three units are left before the limit, which is the first emoji and its joiner. Cutting
    // there would show one person instead of the family, so all eight units go.
    QTest::newRow("a joined emoji across the limit") << QString(limit - 3, QLatin1Char('a')) + family + QStringLiteral("b")
                                                     << limit - 3;
    // The limit falls between the "e" and the combining accent after it. Keeping the "e" alone
    // would change the letter, so it goes together with its accent.
    QTest::newRow("a letter with its mark across the limit")
            << QString(limit - 1, QLatin1Char('a')) + QStringLiteral("e\u0301e") << limit - 1;
}

void TestChatComponents::shownContent()
{
    QFETCH(QString, content);
    QFETCH(int, kept);
    const QString shown = chat_view::shownContent(content);
    // Text within the limit comes back as it is, without the notice.
    if (kept < 0) {
        QCOMPARE(shown, content);
        return;
    }
    // The notice is added after the cut, so the result may be longer than the limit by the length
    // of the notice.
    QCOMPARE(shown, content.left(kept) + QString::fromUtf8(chat_view::shortenedNotice));
}

// The text item's document holds exactly what the member typed, with the
// mention bold and the hit on the yellow fill.
void TestChatComponents::mentionTextShowsTypedText()
{
    // The content has a bold tag and an image tag, so a text item that read it as markup would
    // lose characters and try to load the picture.
    auto window = show(QStringLiteral(R"(MentionText {
        objectName: "text"
        width: 400
        content: "<b>x</b> <img src=\"http://127.0.0.1:9/a.png\"> @Ana pagi"
        mentionNames: ["Ana"]
        highlight: "pagi"
    })"));
    QVERIFY(window);
    auto *item = findQuickItem(window->contentItem(), QStringLiteral("text"));
    QVERIFY(item);
    // The check works on the document behind the item, because the item's own text property would
    // not tell the format of single characters.
    auto *quickDocument = item->property("textDocument").value<QQuickTextDocument *>();
    QVERIFY(quickDocument);
    QTextDocument *document = quickDocument->textDocument();
    const QString typed = QStringLiteral("<b>x</b> <img src=\"http://127.0.0.1:9/a.png\"> @Ana pagi");
    // Equal plain text means that no tag was swallowed.
    QCOMPARE(document->toPlainText(), typed);
    // When exported, a typed "<" becomes an entity, so "<img" can appear here only if a real image
    // had been inserted.
    QVERIFY(!document->toHtml().contains(QStringLiteral("<img")));

    const auto formatAt = [document](int position) {
        QTextCursor cursor(document);
        // A cursor reports the format of the character before it, so it has to stand one place
        // after the character asked about.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    const int mention = int(typed.indexOf(QStringLiteral("@Ana")));
    QCOMPARE(formatAt(0).fontWeight(), QFont::Normal);
    QCOMPARE(formatAt(mention).fontWeight(), QFont::Bold);
    // The first two arguments stand for a light theme and another member's line, which is how the
    // item looks when neither is set.
    QCOMPARE(formatAt(mention).foreground().color(), chat_view::mentionColor(false, false, QColor()));
    const int hit = int(typed.indexOf(QStringLiteral("pagi")));
    QCOMPARE(formatAt(hit).background().color(), QColor::fromRgba(chat_view::hitBackground));
}

// The colour passed in counts only for one's own line in the dark theme. The test passes it for
// every row, so the other three also show that it is ignored there.
void TestChatComponents::mentionColor_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<QColor>("expected");
    const QColor onNavy(0x12, 0x34, 0x56);
    QTest::newRow("another's line, light") << false << false << QColor(0x0D, 0x47, 0xA1);
    QTest::newRow("another's line, dark") << true << false << QColor(0x90, 0xCA, 0xF9);
    QTest::newRow("own line, light") << false << true << QColor(0x9C, 0xC3, 0xFF);
    QTest::newRow("own line, dark: on-navy") << true << true << onNavy;
}

void TestChatComponents::mentionColor()
{
    QFETCH(bool, dark);
    QFETCH(bool, mine);
    QFETCH(QColor, expected);
    QCOMPARE(chat_view::mentionColor(dark, mine, QColor(0x12, 0x34, 0x56)), expected);
}

// 99 is the last number written out; from 100 on the badge stays at "99+" and so keeps its width.
void TestChatComponents::countBadge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "1";
    QTest::newRow("99") << 99 << "99";
    QTest::newRow("100") << 100 << "99+";
    QTest::newRow("12345") << 12345 << "99+";
}

void TestChatComponents::countBadge()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    // As the scroll-to-bottom button shows it.
    auto window = show(QStringLiteral("ScrollToBottomButton { x: 100; y: 100; unreadCount: %1 }").arg(count));
    QVERIFY(window);
    auto *label = findQuickItem(window->contentItem(), QStringLiteral("countBadgeText"));
    QVERIFY(label);
    QCOMPARE(label->property("text").toString(), text);
    QVERIFY(findQuickItem(window->contentItem(), QStringLiteral("scrollToBottomBadge"))->isVisible());
}

// Each emoji is listed once, where it first appears, while the total counts every reaction: up,
// joy, up gives two emojis and 3. The number is shown from two reactions on.
void TestChatComponents::reactionSummary_data()
{
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<QStringList>("emojis");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("showsTotal");
    const QString up = QStringLiteral("👍");
    const QString joy = QStringLiteral("😂");
    QTest::newRow("none") << QVariantList {} << QStringList {} << 0 << false;
    QTest::newRow("one reaction: only the emoji") << reactions({ up }) << QStringList { up } << 1 << false;
    QTest::newRow("three of one emoji: once, and 3") << reactions({ up, up, up }) << QStringList { up } << 3 << true;
    QTest::newRow("first appearance order") << reactions({ up, joy, up }) << QStringList { up, joy } << 3 << true;
    // The empty map still counts as a reaction and takes its place in the order, as an empty
    // string.
    QTest::newRow("a missing emoji counts as empty")
            << QVariantList { QVariantMap {}, reaction(up) } << QStringList { QString(), up } << 2 << true;
}

void TestChatComponents::reactionSummary()
{
    QFETCH(QVariantList, list);
    QFETCH(QStringList, emojis);
    QFETCH(int, total);
    QFETCH(bool, showsTotal);
    const chat_view::ReactionSummary summary = chat_view::reactionSummary(list);
    QCOMPARE(summary.emojis, emojis);
    QCOMPARE(summary.total, total);
    QCOMPARE(summary.showsTotal, showsTotal);
}

// The title has a singular form for one reaction and a plural for more. The last row puts a
// reaction without a user first, so that the name checked is the substitute "Seseorang".
void TestChatComponents::reactionDetailsTitle_data()
{
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstName");
    QTest::newRow("one") << reactions({ QStringLiteral("👍") }) << "1 Reaction" << "Ana";
    QTest::newRow("two") << reactions({ QStringLiteral("👍"), QStringLiteral("😂") }) << "2 Reactions" << "Ana";
    QTest::newRow("three, the first without a user")
            << (QVariantList { QVariantMap { { QStringLiteral("emoji"), QStringLiteral("🙏") } } }
                + reactions({ QStringLiteral("👍"), QStringLiteral("😂") }))
            << "3 Reactions" << "Seseorang";
}

void TestChatComponents::reactionDetailsTitle()
{
    QFETCH(QVariantList, list);
    QFETCH(QString, title);
    QFETCH(QString, firstName);
    auto window = show(QStringLiteral("ReactionDetailsSheet { objectName: \"sheet\" }"));
    QVERIFY(window);
    QObject *sheet = window->findChild<QObject *>(QStringLiteral("sheet"));
    QVERIFY(sheet);
    // The argument is passed as a QVariant because a QML function with an untyped parameter is
    // registered that way; with another type the call would not find it.
    QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, QVariant(list)));
    // "opened" turns true only after the opening animation, so this waits for it to end.
    QTRY_VERIFY(sheet->property("opened").toBool());
    QCOMPARE(sheet->property("title").toString(), title);
    const QVariantList rows = plain(sheet->property("rows")).toList();
    // One row for each reaction, with no grouping by emoji as in the summary.
    QCOMPARE(rows.size(), list.size());
    QCOMPARE(rows.first().toMap().value(QStringLiteral("name")).toString(), firstName);
}

// The id arrives as the number 41 and is expected back as the text "41". The invalid variant in
// the last row stands for a line that answers nothing.
void TestChatComponents::replyQuote_data()
{
    QTest::addColumn<QVariant>("replyTo");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::newRow("a quoted line")
            << QVariant(QVariantMap { { QStringLiteral("id"), 41 }, { QStringLiteral("user_name"), QStringLiteral("Budi") },
                                      { QStringLiteral("content"), QStringLiteral("Amin") } })
            << true << "Budi" << "41";
    QTest::newRow("no name, no id") << QVariant(QVariantMap { { QStringLiteral("content"), QStringLiteral("Amin") } })
                                    << true << "Seseorang" << "";
    QTest::newRow("none") << QVariant() << false << "" << "";
}

void TestChatComponents::replyQuote()
{
    QFETCH(QVariant, replyTo);
    QFETCH(bool, present);
    QFETCH(QString, name);
    QFETCH(QString, id);

    // A tap on the quote asks to jump only when the quoted line has an id.
    auto window = show(QStringLiteral(R"(ChatBubble {
        objectName: "bubble"
        width: parent.width
        senderName: "Ana"
        content: "Ya"
        time: "08:30"
    })"));
    QVERIFY(window);
    auto *bubble = findQuickItem(window->contentItem(), QStringLiteral("bubble"));
    QVERIFY(bubble);
    // Set from C++ after creation, so that the row without a quote can hand over an invalid
    // variant as well.
    bubble->setProperty("replyTo", replyTo);
    const QVariantMap quote = plain(bubble->property("quote")).toMap();
    QCOMPARE(quote.value(QStringLiteral("present")).toBool(), present);
    // The quote is made only for a line that answers another.
    auto *box = findQuickItem(bubble, QStringLiteral("chatBubbleQuote"), true);
    // The item must not exist at all without a quote; being hidden would not be enough.
    QCOMPARE(box != nullptr, present);
    if (!present)
        return;
    QCOMPARE(quote.value(QStringLiteral("name")).toString(), name);
    QSignalSpy jumped(bubble, SIGNAL(replyTapped(QString)));
    // The quote may have no size right after it is made, and a click on the centre would then miss
    // it.
    QTRY_VERIFY(box->height() > 0);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(box).toPoint());
    if (id.isEmpty()) {
        // Pressed and released: had a jump been asked, it would be here now.
        QCOMPARE(jumped.count(), 0);
    } else {
        QTRY_COMPARE(jumped.count(), 1);
        QCOMPARE(jumped.first().first().toString(), id);
    }
    // A line reused for one that answers nothing drops the quote.
    bubble->setProperty("replyTo", QVariant());
    // Looked up again instead of using box, since the item that box points to may be gone by now.
    QVERIFY(!findQuickItem(bubble, QStringLiteral("chatBubbleQuote"), true));
}

// The values fit 70 percent of the window, up to 504: 600 gives 420, 720 gives exactly 504, and
// 1280 would give 896 but is held at 504.
void TestChatComponents::bubbleWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<double>("maxWidth");
    QTest::newRow("600 wide") << 600 << 420.0;
    QTest::newRow("1280 wide") << 1280 << 504.0;
    QTest::newRow("720 wide: exactly the cap") << 720 << 504.0;
}

void TestChatComponents::bubbleWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(double, maxWidth);
    QCOMPARE(chat_view::bubbleMaxWidth(windowWidth), maxWidth);

    // A long line wraps within the cap, on either side.
    for (const bool mine : { false, true }) {
        auto window = show(QStringLiteral(R"(ChatBubble {
            objectName: "bubble"
            width: parent.width
            mine: %1
            senderName: "Natanael Christian Hasiholan Simatupang"
            content: "Selamat pagi saudara-saudari, mari kita membaca Injil Matius pasal lima bersama-sama hari ini dan berdoa."
            time: "08:30"
        })")
                                   .arg(mine ? "true" : "false"),
                           windowWidth);
        QVERIFY(window);
        auto *body = findQuickItem(window->contentItem(), QStringLiteral("chatBubbleBody"));
        QVERIFY(body);
        QVERIFY2(body->width() <= maxWidth, qPrintable(QString::number(body->width())));
        // The text is long enough to wrap, and wrapping at words leaves some room at the end of a
        // line. Up to 60 is accepted; a narrower bubble would mean that the width on offer is not
        // used.
        QVERIFY(body->width() > maxWidth - 60);
        const QPointF left = body->mapToScene(QPointF(0, 0));
        // One's own bubble has its right edge within 20 of the window's edge, while another
        // member's bubble starts in the left half.
        if (mine)
            QVERIFY(left.x() + body->width() > windowWidth - 20);
        else
            QVERIFY(left.x() < windowWidth / 2);
    }
}

// The number of lines holds for the 1280 wide window the test uses, where a bubble may be up to
// 504 wide. The long names and the quotes are there to push the text towards the time.
void TestChatComponents::bubbleTextKeepsClearOfTheTime_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("mentionNames");
    QTest::addColumn<QString>("highlight");
    QTest::addColumn<bool>("withQuote");
    QTest::addColumn<int>("lines");
    QTest::newRow("a short answer under a quote")
        << QStringLiteral("Ok") << QStringList() << QString() << true << 1;
    QTest::newRow("a mention and an emoji")
        << QStringLiteral("Selamat pagi @Ana, <b>mari</b> kita baca Matius 5 bersama-sama hari ini \U0001F64F")
        << QStringList { QStringLiteral("Ana") } << QString() << false << 1;
    QTest::newRow("a long mention and a search hit")
        << QStringLiteral("Amin @Natanael Christian Hasiholan Simatupang, saya sudah selesai membaca.")
        << QStringList { QStringLiteral("Natanael Christian Hasiholan Simatupang") } << QStringLiteral("selesai") << true << 2;
    QTest::newRow("a search hit in a short line")
        << QStringLiteral("Ok") << QStringList() << QStringLiteral("ok") << false << 1;
    QTest::newRow("two lines typed")
        << QStringLiteral("baris satu\nbaris dua") << QStringList() << QString() << false << 2;
}

void TestChatComponents::bubbleTextKeepsClearOfTheTime()
{
    QFETCH(QString, content);
    QFETCH(QStringList, mentionNames);
    QFETCH(QString, highlight);
    QFETCH(bool, withQuote);
    QFETCH(int, lines);

    // Short lines take their own width, never wrapped word by word, and a
    // time sharing the last line sits after the text, not over it.
    for (const bool mine : { false, true }) {
        auto window = show(QStringLiteral(R"(ChatBubble {
            objectName: "bubble"
            width: parent.width
            mine: %1
            senderName: "Ana"
            time: "08:42"
        })")
                                   .arg(mine ? "true" : "false"),
                           1280);
        QVERIFY(window);
        auto *bubble = findQuickItem(window->contentItem(), QStringLiteral("bubble"));
        QVERIFY(bubble);
        // Set as properties and not written into the QML, so that quotes, line breaks and emojis
        // in the rows need no escaping.
        bubble->setProperty("content", content);
        bubble->setProperty("mentionNames", mentionNames);
        bubble->setProperty("highlight", highlight);
        if (withQuote)
            bubble->setProperty("replyTo", QVariantMap {
                { QStringLiteral("id"), 7 },
                { QStringLiteral("user_name"), QStringLiteral("Natanael Christian Hasiholan Simatupang") },
                { QStringLiteral("content"), QStringLiteral("Selamat pagi @Ana, mari kita baca Matius 5 bersama-sama hari ini") } });
        // The bubble has one text item for content with mentions or a search hit and another for
        // plain content. Either will do here, as the layout rule is the same for both.
        QQuickItem *text = findQuickItem(bubble, QStringLiteral("mentionText"), true);
        if (!text)
            text = findQuickItem(bubble, QStringLiteral("chatBubbleText"), true);
        QVERIFY(text);
        auto *time = findQuickItem(bubble, QStringLiteral("chatBubbleTime"));
        QVERIFY(time);
        // Polled, because the properties set above change the layout more than once before it
        // settles.
        QTRY_COMPARE(text->property("lineCount").toInt(), lines);
        auto *body = findQuickItem(bubble, QStringLiteral("chatBubbleBody"));
        QVERIFY(body);
        // The width is passed in because a text item can be wider than what it paints. With
        // contentWidth the check is about the letters themselves, so an item that merely reaches
        // under the time does not fail. Rectangles that only touch do not count as intersecting.
        const auto sceneRect = [](QQuickItem *item, qreal width) {
            return item->mapRectToScene(QRectF(0, 0, width, item->height()));
        };
        // Once laid out, the text is inside its bubble and clear of the time.
        QTRY_VERIFY2(!sceneRect(text, text->property("contentWidth").toReal()).intersects(sceneRect(time, time->width()))
                         && sceneRect(body, body->width()).contains(sceneRect(text, text->property("contentWidth").toReal())),
                     qPrintable(QStringLiteral("text %1, time %2, bubble %3")
                                    .arg(QDebug::toString(sceneRect(text, text->property("contentWidth").toReal())),
                                         QDebug::toString(sceneRect(time, time->width())),
                                         QDebug::toString(sceneRect(body, body->width())))));
    }
}

// Either flag alone is enough to keep the menu closed.
void TestChatComponents::longPress_data()
{
    QTest::addColumn<bool>("archived");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("menu");
    QTest::newRow("an open group") << false << false << true;
    QTest::newRow("archived") << true << false << false;
    QTest::newRow("after leaving") << false << true << false;
}

// A long press asks for the menu only in a group one may still write in;
// the reaction pill opens its details always.
void TestChatComponents::longPress()
{
    QFETCH(bool, archived);
    QFETCH(bool, left);
    QFETCH(bool, menu);

    auto window = show(QStringLiteral(R"(ChatBubble {
        objectName: "bubble"
        width: parent.width
        y: 100
        senderName: "Ana"
        content: "Amin, terima kasih"
        time: "08:30"
        isArchived: %1
        hasLeft: %2
        reactions: [{ "emoji": "👍" }, { "emoji": "😂" }, { "emoji": "👍" }]
    })")
                               .arg(archived ? "true" : "false", left ? "true" : "false"));
    QVERIFY(window);
    auto *bubble = findQuickItem(window->contentItem(), QStringLiteral("bubble"));
    QVERIFY(bubble);
    QSignalSpy menuAsked(bubble, SIGNAL(longPressed()));
    QSignalSpy detailsAsked(bubble, SIGNAL(reactionsTapped()));

    auto *body = findQuickItem(bubble, QStringLiteral("chatBubbleBody"));
    QObject *handler = body->findChild<QObject *>(QStringLiteral("chatBubbleLongPress"));
    QVERIFY(handler);
    // In seconds: shortens the press needed, so the test does not wait for the platform's usual
    // time.
    handler->setProperty("longPressThreshold", 0.05);
    // Watches the handler as well as the bubble. In the rows without a menu it proves that the
    // long press was recognised, so the zero for menuAsked comes from the gate and not from a
    // press that missed.
    QSignalSpy pressedLong(handler, SIGNAL(longPressed()));
    // On the text itself: the text takes no presses from its bubble.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, centreOf(body).toPoint());
    // The button is held until the handler reports; releasing it earlier would make this an
    // ordinary tap.
    QTRY_COMPARE(pressedLong.count(), 1);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centreOf(body).toPoint());
    QCOMPARE(menuAsked.count(), menu ? 1 : 0);

    // The keyboard's menu key goes through the same gate.
    bubble->forceActiveFocus();
    // The spy still holds the first signal, so the open group is expected to reach 2 in total
    // while the others stay at 0.
    QTest::keyClick(window.get(), Qt::Key_Menu);
    QCOMPARE(menuAsked.count(), menu ? 2 : 0);

    auto *pill = findQuickItem(bubble, QStringLiteral("chatBubbleReactions"));
    QVERIFY(pill && pill->isVisible());
    auto *emojis = findQuickItem(pill, QStringLiteral("reactionBadgeEmojis"));
    // The reactions are thumb, laugh, thumb: two different emojis in order of appearance, and a
    // total of 3.
    QCOMPARE(emojis->property("text").toString(), QStringLiteral("👍😂"));
    QCOMPARE(findQuickItem(pill, QStringLiteral("reactionBadgeTotal"))->property("text").toString(), QStringLiteral("3"));
    // Clicked in all three rows with the same expectation, which shows that the gate for the menu
    // does not apply to the details.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(pill).toPoint());
    QTRY_COMPARE(detailsAsked.count(), 1);
}

// The heights fit 52 for each member with at most three in view: 2 rows give 104, and 5 rows give
// 156 and need the scroll bar. Beside the navigator the list is at least 140 high, which raises
// 104 but leaves 156 as it is.
void TestChatComponents::suggestionList_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("withNav");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("scrollBarAlwaysOn");
    QTest::newRow("2 rows") << 2 << false << 104.0 << false;
    QTest::newRow("2 rows beside the navigator") << 2 << true << 140.0 << false;
    QTest::newRow("5 rows scroll") << 5 << false << 156.0 << true;
    QTest::newRow("5 rows beside the navigator") << 5 << true << 156.0 << true;
}

void TestChatComponents::suggestionList()
{
    QFETCH(int, rows);
    QFETCH(bool, withNav);
    QFETCH(double, height);
    QFETCH(bool, scrollBarAlwaysOn);

    QStringList members;
    // user_id and the number in the name are both i + 1, so a picked record can be recognised by
    // either.
    for (int i = 0; i < rows; ++i)
        members.append(QStringLiteral(R"({ "name": "Anggota %1", "profile_picture": null, "user_id": %1 })").arg(i + 1));
    // "picked" belongs to this test's QML: it starts as null and is written only by the selected
    // signal, so any value in it means a choice was reported.
    auto window = show(QStringLiteral(R"(MentionSuggestionList {
        objectName: "list"
        property var picked: null
        width: parent.width
        y: 300
        suggestions: [%1]
        mentionNav: %2
        onSelected: (member) => picked = member
    })")
                               .arg(members.join(QStringLiteral(", ")),
                                    withNav ? QStringLiteral("MentionNavButtons {}") : QStringLiteral("null")));
    QVERIFY(window);
    auto *list = findQuickItem(window->contentItem(), QStringLiteral("list"));
    QVERIFY(list);
    QCOMPARE(list->height(), height);
    QObject *bar = list->findChild<QObject *>(QStringLiteral("mentionSuggestionScrollBar"));
    QVERIFY(bar);
    QCOMPARE(bar->property("policy").toInt() == 2 /* ScrollBar.AlwaysOn */, scrollBarAlwaysOn);
    if (withNav)
        QVERIFY(findQuickItem(list, QStringLiteral("mentionButton"), true));

    // Showing members, or a new set of them as the name is typed, picks none.
    QVERIFY(!plain(list->property("picked")).isValid() || plain(list->property("picked")).isNull());
    const QVariant shown = list->property("suggestions");
    // Emptying and refilling the list makes the view start over, as it does while a name is typed.
    // A current row changing along the way must not be reported as a choice.
    list->setProperty("suggestions", QVariantList());
    list->setProperty("suggestions", shown);
    QTRY_COMPARE(findQuickItem(list, QStringLiteral("mentionSuggestionView"))->property("count").toInt(), rows);
    QVERIFY(!plain(list->property("picked")).isValid() || plain(list->property("picked")).isNull());

    // Choosing the second member hands over that member's record.
    QQuickItem *second = nullptr;
    // The rows are created some time after the suggestions are set, so the search is repeated
    // until the second one exists. The assignment inside the macro keeps the item that was found.
    QTRY_VERIFY((second = [&] {
        auto *view = findQuickItem(list, QStringLiteral("mentionSuggestionView"));
        // The view's content item may hold other children than the rows, so both the index and the
        // object name have to match.
        for (QQuickItem *row : view->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (row->property("index").toInt() == 1 && row->objectName() == QLatin1String("mentionSuggestion"))
                return row;
        }
        // The cast gives both return statements the same type, which the deduced return type of
        // the lambda requires.
        return static_cast<QQuickItem *>(nullptr);
    }()));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(second).toPoint());
    QTRY_VERIFY(!plain(list->property("picked")).toMap().isEmpty());
    const QVariantMap picked = plain(list->property("picked")).toMap();
    // Index 1 is the second member, made above with the number 2.
    QCOMPARE(picked.value(QStringLiteral("name")).toString(), QStringLiteral("Anggota 2"));
    QCOMPARE(picked.value(QStringLiteral("user_id")).toInt(), 2);
}

// The position counts from 1, so the third of twelve reads "3/12". While searching, count and
// position are set too, but the indicator takes the place of the status.
void TestChatComponents::searchBar_data()
{
    QTest::addColumn<bool>("searching");
    QTest::addColumn<bool>("hasQuery");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("errorColour");
    QTest::newRow("searching: the indicator") << true << true << 4 << 1 << "" << false;
    QTest::newRow("no hits") << false << true << 0 << 0 << "Tidak ada" << true;
    QTest::newRow("third of twelve") << false << true << 12 << 3 << "3/12" << false;
    QTest::newRow("no query: nothing") << false << false << 0 << 0 << "" << false;
}

void TestChatComponents::searchBar()
{
    QFETCH(bool, searching);
    QFETCH(bool, hasQuery);
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(QString, status);
    QFETCH(bool, errorColour);

    auto window = show(QStringLiteral(R"(ChatSearchBar {
        objectName: "bar"
        width: parent.width
        searching: %1
        hasQuery: %2
        resultCount: %3
        position: %4
        olderEnabled: true
        newerEnabled: false
    })")
                               .arg(searching ? "true" : "false", hasQuery ? "true" : "false")
                               .arg(count)
                               .arg(position));
    QVERIFY(window);
    auto *bar = findQuickItem(window->contentItem(), QStringLiteral("bar"));
    QVERIFY(bar);
    auto *busy = findQuickItem(bar, QStringLiteral("chatSearchBusy"));
    auto *statusText = findQuickItem(bar, QStringLiteral("chatSearchStatus"));
    QCOMPARE(busy->isVisible(), searching);
    QCOMPARE(statusText->isVisible(), !searching);
    if (!searching) {
        QCOMPARE(statusText->property("text").toString(), status);
        // Looked at only where the error colour is expected; the other rows say nothing about
        // their colour.
        if (errorColour)
            QCOMPARE(statusText->property("color").value<QColor>(), m_scope->get<AppTheme>()->colors().error);
    }

    // The field has the focus at once; an arrow without its action takes no taps.
    auto *field = findQuickItem(bar, QStringLiteral("chatSearchField"));
    QTRY_VERIFY(field->hasActiveFocus());
    QSignalSpy older(bar, SIGNAL(older()));
    QSignalSpy newer(bar, SIGNAL(newer()));
    QSignalSpy submitted(bar, SIGNAL(submitted(QString)));
    // The disabled arrow is clicked first. Once the click on the other arrow has been counted, the
    // earlier one has been dealt with as well, so the zero for newer is not just a signal that is
    // still to come.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(findQuickItem(bar, QStringLiteral("chatSearchNewer"))).toPoint());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(findQuickItem(bar, QStringLiteral("chatSearchOlder"))).toPoint());
    QTRY_COMPARE(older.count(), 1);
    QCOMPARE(newer.count(), 0);
    // The clicks on the arrows may have taken the focus, and the keys below go to whichever item
    // has it.
    field->forceActiveFocus();
    for (const char key : { 'd', 'o', 'a' })
        QTest::keyClick(window.get(), key);
    QTest::keyClick(window.get(), Qt::Key_Return);
    // Exactly one: typing the three letters must not submit anything, only the Return key does.
    QCOMPARE(submitted.count(), 1);
    QCOMPARE(submitted.first().first().toString(), QStringLiteral("doa"));
}

// A disabled arrow takes no taps, even while it is still fading out; the
// badges show both counts.
void TestChatComponents::mentionNavigator()
{
    // Only the counts for older mentions are given, 2 unread and 150 read. That is enough to show
    // a plain badge, a capped one and, on the lower arrow, a hidden one.
    auto window = show(QStringLiteral(R"(MentionNavButtons {
        objectName: "nav"
        x: 100
        y: 100
        hasOlder: true
        hasNewer: true
        olderUnread: 2
        olderRead: 150
    })"));
    QVERIFY(window);
    auto *nav = findQuickItem(window->contentItem(), QStringLiteral("nav"));
    QVERIFY(nav);
    QSignalSpy up(nav, SIGNAL(up()));
    QSignalSpy down(nav, SIGNAL(down()));
    QSignalSpy mention(nav, SIGNAL(mention()));
    auto *upSlot = findQuickItem(nav, QStringLiteral("mentionUp"));
    auto *downSlot = findQuickItem(nav, QStringLiteral("mentionDown"));
    QCOMPARE(findQuickItem(upSlot, QStringLiteral("mentionUpUnread"))->isVisible(), true);
    QCOMPARE(findQuickItem(findQuickItem(upSlot, QStringLiteral("mentionUpRead")), QStringLiteral("countBadgeText"))
                     ->property("text").toString(),
             QStringLiteral("99+"));
    QCOMPARE(findQuickItem(downSlot, QStringLiteral("mentionDownUnread"))->isVisible(), false);

    // Taken once while the arrow is fully shown and used again below, so both clicks land on the
    // same spot.
    const QPoint upPoint = centreOf(upSlot).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, upPoint);
    QTRY_COMPARE(up.count(), 1);

    nav->setProperty("hasOlder", false);
    // Makes sure that the next click really falls into the fade; with the arrow already gone, the
    // check would prove nothing about that moment.
    QVERIFY(upSlot->opacity() > 0.5); // still fading
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, upPoint);
    // The click on the middle button serves as a marker: once it has been counted, the click on
    // the disabled arrow before it has been handled too, and up must still be at 1.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(findQuickItem(nav, QStringLiteral("mentionButton"))).toPoint());
    QTRY_COMPARE(mention.count(), 1);
    QCOMPARE(up.count(), 1);
    QTRY_COMPARE(upSlot->opacity(), 0.0);
    // The hidden arrow keeps its height, so the buttons below it do not move under the user's
    // finger.
    QCOMPARE(upSlot->height(), 38.0); // keeps its place
    // The lower arrow still works at its usual place after the upper one has faded out.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(downSlot).toPoint());
    QTRY_COMPARE(down.count(), 1);
}

// The menu offers the six quick reactions in order, closes before it
// reports, and "Copy" puts the line's text on the clipboard.
void TestChatComponents::lineMenu()
{
    auto window = show(QStringLiteral(R"(ChatLineMenu {
        objectName: "menu"
        content: "<b>Amin</b> @Ana"
    })"));
    QVERIFY(window);
    QObject *menu = window->findChild<QObject *>(QStringLiteral("menu"));
    QVERIFY(menu);
    QSignalSpy reacted(menu, SIGNAL(reacted(QString)));
    QSignalSpy more(menu, SIGNAL(emojiPickerRequested()));
    QSignalSpy copied(menu, SIGNAL(copied()));

    QMetaObject::invokeMethod(menu, "open");
    QTRY_VERIFY(menu->property("opened").toBool());
    // The buttons are looked up from the menu's own content item, so nothing else in the window
    // can be found by mistake.
    auto *panel = menu->property("contentItem").value<QQuickItem *>();
    auto *list = findQuickItem(panel, QStringLiteral("quickReactions"));
    QVERIFY(list);
    QList<QQuickItem *> buttons;
    // Opening the menu does not mean that its buttons exist yet, so the count is waited for before
    // they are collected.
    QTRY_COMPARE(list->property("count").toInt(), 6);
    for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (child->objectName() == QLatin1String("quickReaction"))
            buttons.append(child);
    }
    // The order of child items is the order in which they were made or stacked, not necessarily
    // the order on screen, so they are sorted by their index.
    std::sort(buttons.begin(), buttons.end(),
              [](QQuickItem *a, QQuickItem *b) { return a->property("index").toInt() < b->property("index").toInt(); });
    QStringList shown;
    for (QQuickItem *button : buttons)
        shown.append(button->property("modelData").toString());
    QCOMPARE(shown, chat_view::quickReactions());
    // The first comparison ties the menu to the rule; this one fixes the emojis themselves, so a
    // change to the rule is noticed as well.
    QCOMPARE(shown, (QStringList { QStringLiteral("\U0001F44D"), QStringLiteral("\u2764\uFE0F"), QStringLiteral("\U0001F602"),
                                   QStringLiteral("\U0001F62E"), QStringLiteral("\U0001F622"), QStringLiteral("\U0001F64F") }));

    // The second button is the heart, which is two code points. The signal must carry both, or the
    // emoji could be shown in its plain text form.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(buttons.at(1)).toPoint());
    QTRY_COMPARE(reacted.count(), 1);
    QCOMPARE(reacted.first().first().toString(), QStringLiteral("\u2764\uFE0F"));
    // Looked at as soon as the signal is in, without waiting: the menu has to be closed or already
    // closing by then.
    QVERIFY(!menu->property("visible").toBool() || !menu->property("opened").toBool());

    // The closing animation has to end before the menu is opened again for the next choice.
    QTRY_VERIFY(!menu->property("visible").toBool());
    QMetaObject::invokeMethod(menu, "open");
    QTRY_VERIFY(menu->property("opened").toBool());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(findQuickItem(panel, QStringLiteral("moreReactions"))).toPoint());
    QTRY_COMPARE(more.count(), 1);

    QTRY_VERIFY(!menu->property("visible").toBool());
    // Emptied first, so the text found later can only come from the click on "Copy".
    QGuiApplication::clipboard()->clear();
    QMetaObject::invokeMethod(menu, "open");
    QTRY_VERIFY(menu->property("opened").toBool());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(findQuickItem(panel, QStringLiteral("chatMenuCopy"))).toPoint());
    QTRY_COMPARE(copied.count(), 1);
    // The line is copied as typed, with its tags as plain characters.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<b>Amin</b> @Ana"));
    // Still the single reaction from the heart: neither the emoji picker nor "Copy" is reported as
    // one.
    QCOMPARE(reacted.count(), 1);
}

QTEST_MAIN(TestChatComponents)
#include "tst_chat_components.moc"
