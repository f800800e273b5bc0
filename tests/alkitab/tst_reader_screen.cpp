/*
 * Opens the app's own window, loads the reader page in it and operates it by mouse, wheel and
 * keyboard while a local server supplies scripture and archives. init() prepares server, engine,
 * scope and storage but no window; a test first sets what must hold from the start, such as a
 * session or a reading mode, and then calls openReader(), which fills m_window and m_reader. The
 * helpers goTo(), click() and tapVerse() need both and report failure by returning false, so tests
 * wrap them in QVERIFY. Results are read from named QML items, from the notifiers' state and from
 * the server's store and request log.
 */
#include "CapturingShareService.h"

#include "core/config/AppEnv.h"
#include "core/services/AppNavigator.h"
#include "core/theme/AppTheme.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"
#include "features/alkitab/presentation/ReaderText.h"
#include "features/alkitab/presentation/VerseDocument.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/alkitab/presentation/providers/ReaderSettingsNotifier.h"
#include "features/alkitab/presentation/screens/AlkitabScreenState.h"
#include "features/alkitab/presentation/screens/NoteEditorScreenState.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/auth/presentation/screens/SplashScreenState.h"
#include "features/tutorial/presentation/OnboardingState.h"

#include <DevServer.h>
#include <Engine.h>
#include <InMemorySecureStorage.h>
#include <QuickItems.h>
#include <QtQuickTest/quicktest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFontInfo>
#include <QFont>
#include <QImage>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <QCoroTask>

namespace {

// Ceiling in milliseconds for page changes and chapter loads. Checks that do not name it use the
// five seconds that QTRY macros allow by default.
constexpr int waitMs = 20000;

} // namespace

/// The reader page in the app's real window against the stand-in service
/// and its real scripture text.
class TestReaderScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void tapsSelectAndNameTheVerses();
    void theTextStaysWhereItWasScrolled();
    void versesAreDrawnInTheChosenFamily();
    void wideWindowsKeepAReadingColumn();
    void listTapBelowTheLastVerseSelectsNothing();
    void theChapterEndsAboveTheChapterButtons();
    void copiedTextHasNoMarkers();
    void targetVerseOfAFreshPageIsScrolledTo();
    void modeSegmentsReadInBothThemes_data();
    void modeSegmentsReadInBothThemes();
    void copyAndShareKeepTheSelection();
    void keyboardWalksAndSelectsVerses();
    void choosersNameTheirRows();
    void highlightWithoutSignInAsksForIt();
    void highlightSignedInSendsItAndClears();
    void noteEditorGetsTheSelectionAndClearsItOnReturn();
    void modeSwitchKeepsTheVerseOnTop();
    void resizeKeepsTheItemOnTop();
    void coverScreenBelow400_data();
    void coverScreenBelow400();
    void targetVerseSetWhileLoadingIsScrolledTo();
    void aLongChapterComesInPartsFromItsTop_data();
    void aLongChapterComesInPartsFromItsTop();
    void foldPosturesSplitTheBody_data();
    void foldPosturesSplitTheBody();
    void searchAndArchiveOpenFromTheReader();
    void highlightsAndSelectionAreDrawn_data();
    void highlightsAndSelectionAreDrawn();

private:
    bool openReader(QSize size = QSize(900, 700));
    bool goTo(const QString &chapter);
    /// Moves the reader to chapter `chapter` of the book named `book`.
    bool goTo(const QString &book, const QString &chapter);
    void signIn();
    /// The item of the page on top named `name`.
    QQuickItem *item(const QString &name) const;
    QObject *stack() const;
    QString currentPage() const;
    bool waitForPage(const QString &name) const;
    bool click(const QString &name) const;
    bool tapVerse(const QString &verse);
    /// Turns the mouse wheel over the text `notches` times downwards and
    /// waits until the text has stopped.
    bool wheelDown(int notches);
    /// Clicks the text of a verse that is in view without scrolling; the
    /// verse clicked, or empty when none was found.
    QString tapVerseInView();
    QStringList requestLines(const QString &prefix) const;
    int versionOneBook(const QString &name);

    // Lives as long as the test object, so all tests share one settings directory and init() has
    // to empty the settings between them.
    QTemporaryDir m_preferences;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    // The window is handed to the engine in openReader() and not deleted here. A guarded pointer
    // becomes null by itself when the window is destroyed, and stack() relies on that.
    QPointer<QQuickWindow> m_window;
    QPointer<AlkitabScreenState> m_reader;
    // Request lines such as "POST /api/v1/user/highlights", without the outcome. Tests clear the
    // list midway to count only what follows.
    QStringList m_log;
};

void TestReaderScreen::initTestCase()
{
    // A Quick Controls style can be chosen only before the first controls are loaded, so this
    // belongs in the set-up that runs once, ahead of any window.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    // Existing QSettings objects do not follow a change of path, so this has to come before the
    // first one is made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestReaderScreen::init()
{
    // The pattern matches any message, so a QML warning fails the test even if its checks pass.
    // The same goes for the qWarning() calls in openReader(). Qt drops the pattern when a test
    // function ends, which is why it is set again for each one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QSettings().clear();
    // This is static and outlives the objects built below, so cleanup() has to set it again by
    // hand, as it does for the fold source.
    SplashScreenState::setMinimumDisplayForTesting(0);
    // No onboarding dialog over the dashboard these pages open from.
    OnboardingGate::setSuppressedForTesting(true);
    m_server = std::make_unique<DevServer>();
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    QVERIFY(m_server->listen() != 0);
    // Cuts the line at " -> " and keeps the part before it, so requestLines() can match on method
    // and path whatever the answer was.
    m_server->setRequestLog([this](const QString &line) { m_log.append(line.section(QStringLiteral(" -> "), 0, 0)); });
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
}

void TestReaderScreen::cleanup()
{
    AlkitabScreenState::setFoldSourceForTesting({});
    // The window was given to the engine, and its pages work with objects from the scope, so the
    // engine goes before the scope.
    m_engine.reset();
    m_scope.reset();
    m_storage.reset();
    m_server.reset();
    // Cleared after the server is gone: its log callback appends to this list, and a late line
    // would otherwise show up in the next test.
    m_log.clear();
    AppEnv::reset();
    SplashScreenState::setMinimumDisplayForTesting(-1);
}

// Looks the navigator up on each call and gives null while there is no window. currentPage() turns
// that into an empty name and item() into a search without a page, so polling may begin before
// anything is shown.
QObject *TestReaderScreen::stack() const
{
    return m_window ? m_window->findChild<QObject *>(QStringLiteral("appNavigator")) : nullptr;
}

QString TestReaderScreen::currentPage() const
{
    QObject *nav = stack();
    QQuickItem *page = nav ? nav->property("currentItem").value<QQuickItem *>() : nullptr;
    return page ? page->objectName() : QString();
}

// The name alone is not enough, because the new page can already be current while its transition
// runs and a click would meet moving items. The name is compared first: without a navigator it is
// empty, so stack() is not dereferenced in that case.
bool TestReaderScreen::waitForPage(const QString &name) const
{
    return QTest::qWaitFor([&] { return currentPage() == name && !stack()->property("busy").toBool(); }, waitMs);
}

// Searches only the page on top. Menus, dialogs and popups are not part of it, so tests look those
// up from the window's content item instead.
QQuickItem *TestReaderScreen::item(const QString &name) const
{
    QObject *nav = stack();
    auto *page = nav ? nav->property("currentItem").value<QQuickItem *>() : nullptr;
    return findQuickItem(page, name);
}

// Refuses an item that is missing, hidden or disabled, so that a click cannot fall through to
// whatever lies behind it. True means that the click was sent, not that it had an effect; the
// caller has to check for that.
bool TestReaderScreen::click(const QString &name) const
{
    QQuickItem *target = item(name);
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    // Rows and flows place their children in the next polish; a click before
    // that lands on whatever still sits at the origin.
    if (!QQuickTest::qWaitForPolish(m_window))
        return false;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

QStringList TestReaderScreen::requestLines(const QString &prefix) const
{
    QStringList lines;
    for (const QString &line : m_log) {
        if (line.startsWith(prefix))
            lines.append(line);
    }
    return lines;
}

// Looks up the id that the server's data gives a book of version 1, so tests can name books
// instead of fixing ids. Gives 0 if no book has that name.
int TestReaderScreen::versionOneBook(const QString &name)
{
    for (const ScriptureLibrary::Book &book : m_server->scripture().books(1)) {
        if (book.name == name)
            return book.id;
    }
    return 0;
}

bool TestReaderScreen::openReader(QSize size)
{
    QQmlEngine *qml = m_engine->qmlEngine();
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(qml, QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
    // create() gives null on a QML error, and the cast also gives null for a root that is not a
    // window, so one check covers both.
    auto *root = qobject_cast<QQuickWindow *>(component.create());
    if (!root) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    m_engine->setView(root);
    m_window = root;
    // Sized before it is shown, so the first layout already has the width under test. This matters
    // for coverScreenBelow400(), where one pixel decides the layout.
    root->resize(size);
    root->show();
    // The splash hands over to the login page or, with a session, the dashboard.
    const bool settled = QTest::qWaitFor(
            [&] {
                const QString page = currentPage();
                return (page == QLatin1String("loginScreen") || page == QLatin1String("dashboardScreen"))
                        && !stack()->property("busy").toBool();
            },
            waitMs);
    if (!settled)
        return false;
    const QUrl reader = AppNavigator::pageUrl(QStringLiteral("features/alkitab/presentation/AlkitabScreen.qml"));
    // Replaces the whole stack, so the reader is its only page. A page opened on top then makes
    // the depth 2, which highlightWithoutSignInAsksForIt() checks.
    m_scope->get<AppNavigator>()->replaceAll(reader);
    if (!waitForPage(QStringLiteral("alkitabScreen"))) {
        qWarning() << "reader page not shown:" << currentPage();
        return false;
    }
    m_reader = stack()->property("currentItem").value<QObject *>()->findChild<AlkitabScreenState *>();
    if (!m_reader)
        qWarning() << "no reader state";
    // A long chapter is laid out in parts, so the content state "text" may still describe an
    // unfinished document. Only with textComplete() are the item count and the positions in the
    // text final.
    return m_reader && QTest::qWaitFor(
                   [&] { return m_reader->contentState() == QLatin1String("text") && m_reader->textComplete(); },
                   waitMs);
}

// Chooses by position in the current book's chapter list, where indexOf() gives -1 for a chapter
// the book lacks. The wait compares the notifier's selected chapter as well, because the text of
// the previous chapter may still be complete when polling starts.
bool TestReaderScreen::goTo(const QString &chapter)
{
    m_reader->chooseChapter(int(m_reader->chapters().indexOf(chapter)));
    return QTest::qWaitFor(
            [&] {
                return m_reader->contentState() == QLatin1String("text") && m_reader->textComplete()
                        && m_scope->get<AlkitabNotifier>()->selectedChapter() == chapter;
            },
            waitMs);
}

// Works in two stages because the index of a chapter is looked up in the list of the selected
// book. Until the new book's chapters have loaded, that list may still be the old one and the
// index would be meant for another book.
bool TestReaderScreen::goTo(const QString &book, const QString &chapter)
{
    m_reader->chooseBook(int(m_reader->bookNames().indexOf(book)));
    const bool chosen = QTest::qWaitFor(
            [&] {
                const AlkitabState &state = m_scope->get<AlkitabNotifier>()->state();
                return state.selectedBook && state.selectedBook->name == book && !state.isLoadingChapters
                        && m_reader->contentState() == QLatin1String("text");
            },
            waitMs);
    return chosen && goTo(chapter);
}

// The tests that need a session call this before openReader(), so the app starts signed in. A
// failed QVERIFY leaves only this helper, yet it still marks the test as failed.
void TestReaderScreen::signIn()
{
    auto login = m_scope->get<AuthNotifier>()->login(QStringLiteral("6281200000001"), QStringLiteral("member123"));
    QVERIFY(QCoro::waitFor(std::move(login)));
}

/// Clicks the middle of a verse's text, scrolling it into view first.
bool TestReaderScreen::tapVerse(const QString &verse)
{
    QTextDocument *document = m_reader->document();
    auto *text = qobject_cast<QQuickItem *>(item(QStringLiteral("verseText")));
    auto *flow = item(QStringLiteral("verseFlow"));
    if (!document || !text || !flow)
        return false;
    // Finds the first fragment that carries the verse's link and holds more than white space,
    // since a blank fragment would give nothing sensible to click. The position stays -1 when the
    // verse is not in the document, and the helper then gives up without clicking.
    int position = -1;
    int length = 0;
    for (QTextBlock block = document->begin(); block.isValid() && position < 0; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (href == VerseDocument::verseLink(verse) && !it.fragment().text().trimmed().isEmpty()) {
                position = it.fragment().position();
                length = it.fragment().length();
                break;
            }
        }
    }
    if (position < 0)
        return false;
    QRectF rect;
    // Aims close to the start of the fragment: min(length, 4) / 2 is 2 for a fragment of 50
    // characters and 1 for one of 3. The middle of a long fragment could lie several lines further
    // down, outside the view after the scroll.
    QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                              Q_ARG(int, position + std::min(length, 4) / 2));
    // Leaves 40 pixels above the verse, but does not go below 0: a verse at 25 gives position 0,
    // one at 300 gives 260.
    flow->setProperty("contentY", std::max(0.0, rect.top() - 40));
    // Lets pending events run after the scroll. The rectangle is then asked for again, so that the
    // click uses the place the text has now.
    QTest::qWait(0);
    QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                              Q_ARG(int, position + std::min(length, 4) / 2));
    const QPointF point = text->mapToScene(rect.center());
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, point.toPoint());
    return true;
}

bool TestReaderScreen::wheelDown(int notches)
{
    QQuickItem *flow = item(QStringLiteral("verseFlow"));
    if (!flow)
        return false;
    const QPointF centre = flow->mapToScene(QPointF(flow->width() / 2, flow->height() / 2));
    // As a wheel under X11 may send them: a scroll that begins and goes on,
    // and never says that it has ended.
    for (int i = 0; i < notches; ++i) {
        // One notch is an angle of 120 units, negative for downwards. Only the first event begins
        // the scroll and the others continue it.
        QWheelEvent wheel(centre, m_window->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, i == 0 ? Qt::ScrollBegin : Qt::ScrollUpdate, false);
        QGuiApplication::sendEvent(m_window, &wheel);
    }
    // No end phase was sent, so the view's own moving flag is what tells that the text is at rest.
    // Reading contentY earlier would catch it halfway.
    return QTest::qWaitFor([flow] { return !flow->property("moving").toBool(); }, waitMs);
}

QString TestReaderScreen::tapVerseInView()
{
    auto *text = item(QStringLiteral("verseText"));
    auto *flow = item(QStringLiteral("verseFlow"));
    if (!text || !flow)
        return QString();
    const double left = text->property("leftPadding").toDouble();
    const double top = text->property("topPadding").toDouble();
    // Down the middle third of the view until a point lands on a verse's text.
    for (double y = flow->height() / 3; y < 2 * flow->height() / 3; y += 4) {
        for (double x = 40; x < flow->width() / 2; x += 12) {
            const QPointF inText = text->mapFromItem(flow, QPointF(x, y));
            // linkAt() takes positions in the document, which starts inside the text item's
            // padding. The padding therefore has to come off first, or the point tested would not
            // be the point clicked.
            const QString link = m_reader->linkAt(inText.x() - left, inText.y() - top);
            if (!link.startsWith(QLatin1String("verse:")))
                continue;
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, flow->mapToScene(QPointF(x, y)).toPoint());
            // Drops the six characters of "verse:" and leaves the verse itself, in the form
            // selectedVerses() uses.
            return link.mid(6);
        }
    }
    return QString();
}

void TestReaderScreen::theTextStaysWhereItWasScrolled()
{
    signIn();
    QVERIFY(openReader(QSize(900, 500)));
    QVERIFY(goTo(QStringLiteral("3")));
    auto *flow = item(QStringLiteral("verseFlow"));
    QVERIFY(wheelDown(4));
    const double scrolled = flow->property("contentY").toDouble();
    // Makes sure that the wheel really moved the text. At position 0 the comparisons below would
    // also pass for a text that jumps back to its top.
    QVERIFY(scrolled > 100);

    // A tap right after the wheel selects its verse; the text does not move.
    const QString verse = tapVerseInView();
    QVERIFY(!verse.isEmpty());
    QTRY_COMPARE(m_reader->selectedVerses(), QStringList({ verse }));
    QCOMPARE(flow->property("contentY").toDouble(), scrolled);
    // The scan meets the same point again because nothing has moved, and a second tap on a verse
    // takes it out of the selection.
    QVERIFY(tapVerseInView() == verse);
    QTRY_VERIFY(m_reader->selectedVerses().isEmpty());
    QCOMPARE(flow->property("contentY").toDouble(), scrolled);

    // A reload of the archive that brings the same highlights leaves the
    // text as it is; a new highlight redraws it where it is.
    ArchiveNotifier *archive = m_scope->get<ArchiveNotifier>();
    QSignalSpy rebuilt(m_reader.data(), &AlkitabScreenState::documentChanged);
    QSignalSpy archiveChanged(archive, &ArchiveNotifier::stateChanged);
    archive->fetchArchives();
    // Waits until the reload has been through at least two state changes and is no longer loading.
    // Only then does a count of zero rebuilds mean that the finished reload left the text alone.
    QTRY_VERIFY(archiveChanged.size() >= 2 && !archive->isLoading());
    QCOMPARE(rebuilt.size(), 0);
    auto saving = archive->saveHighlight(versionOneBook("Genesis"), QStringLiteral("3"), QStringLiteral("4290437631"),
                                         QStringLiteral("Genesis 3:") + verse, { verse });
    // The highlight is awaited to its end, and the rebuild it causes is waited for separately,
    // since the document may follow the state a little later.
    QVERIFY(QCoro::waitFor(std::move(saving)));
    QTRY_VERIFY(!rebuilt.isEmpty());
    QCOMPARE(flow->property("contentY").toDouble(), scrolled);

    // A change of theme lays the text out once, not once per frame of its animation.
    AppTheme *theme = m_scope->get<AppTheme>();
    theme->setAnimationDuration(300);
    rebuilt.clear();
    QSignalSpy frames(theme, &AppTheme::colorsChanged);
    m_scope->get<ThemeModeNotifier>()->set(theme->isDark() ? ThemeModeNotifier::Light : ThemeModeNotifier::Dark);
    // More than two colour changes prove that the theme was really animated; with a single step,
    // one rebuild would say nothing. The shown colours must also have reached the target before
    // the rebuilds are counted.
    QTRY_VERIFY(frames.size() > 2 && theme->shown() == theme->target());
    QCOMPARE(rebuilt.size(), 1);
    QCOMPARE(flow->property("contentY").toDouble(), scrolled);

    // A larger font keeps the item that was on top there.
    const int anchor = m_reader->anchorIndex();
    // With item 0 on top, a text that simply went back to its start would look as if it had kept
    // its place.
    QVERIFY(anchor > 0);
    m_reader->setFontSize(22);
    // An item brought to the top has the scroll position itemTop() + 8: an item at 900 in the
    // document gives 908. Later tests use the same sum.
    QTRY_COMPARE(flow->property("contentY").toDouble(), m_reader->itemTop(anchor) + 8);
    QCOMPARE(m_reader->anchorIndex(), anchor);
}

void TestReaderScreen::versesAreDrawnInTheChosenFamily()
{
    QVERIFY(openReader());
    // Gives the family of the first fragment with a verse link, or an empty string if there is
    // none. QFontInfo reports the font that is really used, so a font that could not be loaded
    // shows up as its substitute and not under the name that was asked for.
    const auto familyOfVerses = [this] {
        QTextDocument *document = m_reader->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().anchorHref().startsWith(QLatin1String("verse:")))
                    return QFontInfo(it.fragment().charFormat().font()).family();
            }
        }
        return QString();
    };
    // The default family, without the settings dialog ever opened.
    QCOMPARE(familyOfVerses(), QStringLiteral("Merriweather"));
    ReaderSettingsNotifier *settings = m_scope->get<ReaderSettingsNotifier>();
    ReaderSettings lora = settings->settings();
    lora.fontFamily = QStringLiteral("Lora");
    settings->saveSettings(lora);
    QTRY_COMPARE(familyOfVerses(), QStringLiteral("Lora"));

    // The cross-reference text of a verse.
    QVERIFY(goTo(QStringLiteral("Matthew"), QStringLiteral("5")));
    QTextDocument *document = m_reader->document();
    // Position of the first fragment whose link begins with "xref:", the marker of a
    // cross-reference. It stays -1 if the chapter has none, which the check after the loop turns
    // into a failure.
    int marker = -1;
    for (QTextBlock block = document->begin(); block.isValid() && marker < 0; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref().startsWith(QLatin1String("xref:"))) {
                marker = it.fragment().position();
                break;
            }
        }
    }
    QVERIFY(marker >= 0);
    auto *text = item(QStringLiteral("verseText"));
    QRectF rect;
    // Two characters in, because the marker is a whole word drawn as an icon and not a single
    // character; its first position would lie at the edge.
    QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, marker + 2));
    item(QStringLiteral("verseFlow"))->setProperty("contentY", std::max(0.0, rect.top() - 40));
    QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, marker + 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, text->mapToScene(rect.center()).toPoint());
    QQuickItem *reference = nullptr;
    QTRY_VERIFY((reference = findQuickItem(m_window->contentItem(), QStringLiteral("referenceText"), true)));
    // Still Merriweather, although the verses were switched to Lora above: the chosen family
    // applies to the verses, not to this text.
    QCOMPARE(QFontInfo(reference->property("font").value<QFont>()).family(), QStringLiteral("Merriweather"));
}

void TestReaderScreen::wideWindowsKeepAReadingColumn()
{
    QVERIFY(openReader(QSize(1600, 800)));
    auto *text = item(QStringLiteral("verseText"));
    auto *flow = item(QStringLiteral("verseFlow"));
    QTextDocument *document = m_reader->document();
    // At 16 pixels the lines are at most 640 wide, with equal space either side.
    QTRY_VERIFY(document->textWidth() > 600 && document->textWidth() <= 640);
    // Both paddings and the text width have to add up to the width of the view: 640 of text in a
    // view 1600 wide leaves 480 on either side.
    QCOMPARE(text->property("leftPadding").toDouble(), text->property("rightPadding").toDouble());
    QCOMPARE(text->property("leftPadding").toDouble() * 2 + document->textWidth(), flow->width());
    // A larger font widens the column with it; a narrow window keeps its margins of 20.
    m_reader->setFontSize(20);
    // The limit is 40 times the font size, so 16 pixels give 640 and 20 give 800. The lower bound
    // of 760 keeps the check from passing on the old column.
    QTRY_VERIFY(document->textWidth() > 760 && document->textWidth() <= 800);
    m_window->resize(700, 800);
    QTRY_COMPARE(text->property("leftPadding").toDouble(), 20.0);
    QTRY_COMPARE(document->textWidth(), flow->width() - 40);
}

void TestReaderScreen::listTapBelowTheLastVerseSelectsNothing()
{
    ReaderSettingsNotifier *settings = m_scope->get<ReaderSettingsNotifier>();
    ReaderSettings list = settings->settings();
    list.readingMode = ReaderSettings::listMode;
    settings->saveSettings(list);
    QVERIFY(openReader(QSize(900, 500)));
    auto *flow = item(QStringLiteral("verseFlow"));
    auto *text = item(QStringLiteral("verseText"));
    // Content height less view height is the furthest scroll position, so the end of the text is
    // in view.
    flow->setProperty("contentY", flow->property("contentHeight").toDouble() - flow->height());
    QTRY_VERIFY(m_reader->anchorIndex() > 0);
    // Below the last verse, in the space left under it.
    const double lastBottom = m_reader->document()->documentLayout()->documentSize().height()
            + text->property("topPadding").toDouble();
    const QPointF below = text->mapToScene(QPointF(flow->width() / 2, lastBottom + 40));
    // The point must still lie inside the view, or the click would miss the text area and prove
    // nothing about it.
    QVERIFY(flow->mapFromScene(below).y() < flow->height());
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, below.toPoint());
    // The last verse itself is still a tap target.
    const QPointF onLast = text->mapToScene(QPointF(flow->width() / 2, lastBottom - 10));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, onLast.toPoint());
    const QList<ScriptureVerse> verses = m_scope->get<AlkitabNotifier>()->state().verses;
    // One comparison covers both clicks. Had the first one hit the last verse, the second would
    // have taken it out again and left the selection empty; had it hit another verse, two would be
    // listed.
    QTRY_COMPARE(m_reader->selectedVerses(), QStringList({ verses.last().verse }));
}

void TestReaderScreen::theChapterEndsAboveTheChapterButtons()
{
    QVERIFY(openReader(QSize(900, 500)));
    QVERIFY(goTo(QStringLiteral("3")));
    auto *flow = item(QStringLiteral("verseFlow"));
    auto *text = item(QStringLiteral("verseText"));
    QQuickItem *next = item("floatingNextButton");
    QQuickItem *previous = item("floatingPreviousButton");
    // Genesis 3 has a chapter on either side, so both buttons are shown. Hidden ones would have no
    // place worth comparing.
    QTRY_VERIFY(next->isVisible() && previous->isVisible());
    // Scrolled to its end, the last verse's text lies above both buttons.
    flow->setProperty("contentY", flow->property("contentHeight").toDouble() - flow->height());
    const QList<ScriptureVerse> verses = m_scope->get<AlkitabNotifier>()->state().verses;
    const QRectF last = m_reader->verseBounds(verses.last().verse);
    QVERIFY(last.height() > 0);
    // The verse's bounds are in document coordinates. The padding takes them into the text item
    // and mapToItem() into the view, where the buttons are measured too, with the scroll position
    // accounted for.
    const double lastBottom = text->mapToItem(flow, QPointF(0, last.bottom() + text->property("topPadding").toDouble())).y();
    QVERIFY(lastBottom < flow->height());
    // Compared with the upper edge of the button, so that no part of the last line lies beneath
    // it.
    QVERIFY2(lastBottom <= next->mapToItem(flow, QPointF(0, 0)).y(), qPrintable(QString::number(lastBottom)));
    QVERIFY(lastBottom <= previous->mapToItem(flow, QPointF(0, 0)).y());
}

void TestReaderScreen::copiedTextHasNoMarkers()
{
    QVERIFY(openReader());
    QVERIFY(goTo(QStringLiteral("Matthew"), QStringLiteral("5")));
    auto *text = item(QStringLiteral("verseText"));
    // The chapter has cross-reference markers, drawn as an icon word.
    QVERIFY(m_reader->document()->toPlainText().contains(QStringLiteral("bookmarks")));
    text->forceActiveFocus();
    QMetaObject::invokeMethod(text, "selectAll");
    // Goes through the copy key and the clipboard, because it is the copying that has to leave the
    // markers out; the document itself does contain them, as checked above.
    QTest::keySequence(m_window, QKeySequence::Copy);
    QTRY_VERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("Blessed are the poor in spirit")));
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(!copied.contains(QStringLiteral("bookmarks")), qPrintable(copied.left(300)));
    // Paragraphs stay apart, words keep their spaces.
    QVERIFY(copied.contains(QLatin1Char('\n')));
    QVERIFY(copied.contains(QStringLiteral("for theirs is the Kingdom of Heaven.")));
}

void TestReaderScreen::targetVerseOfAFreshPageIsScrolledTo()
{
    // The reader state is moved before the page exists, as the archive does
    // when it is opened from elsewhere.
    AlkitabNotifier *notifier = m_scope->get<AlkitabNotifier>();
    // The scope's notifier loads by itself from the moment it is first asked for. That load has to
    // end before another chapter is chosen, or the two would run against each other.
    QTRY_VERIFY_WITH_TIMEOUT(notifier->state().selectedChapter && !notifier->state().isLoadingVerses
                                     && !notifier->state().verses.isEmpty(),
                             waitMs);
    QCoro::waitFor(notifier->selectChapter(QStringLiteral("5")));
    notifier->setTargetVerse(QStringLiteral("20"));
    QVERIFY(openReader(QSize(900, 500)));
    // The target is cleared once it has been dealt with, so an empty target says that the request
    // was taken up.
    QTRY_VERIFY_WITH_TIMEOUT(!notifier->state().targetVerse.has_value(), waitMs);
    const int index = ReaderText::itemIndexForVerse(notifier->state().verses, ReaderSettings::paragraphMode,
                                                    QStringLiteral("20"));
    QVERIFY(index > 0);
    auto *flow = item(QStringLiteral("verseFlow"));
    // An item near the end cannot reach the top of the view. With an item at 1500, a content
    // height of 1800 and a view of 420, the text stops at 1380 and not at 1508.
    const double top = std::min(m_reader->itemTop(index) + 8, flow->property("contentHeight").toDouble() - flow->height());
    QTRY_COMPARE(flow->property("contentY").toDouble(), top);
    // It stays there once the first frames are drawn.
    QSignalSpy frames(m_window.data(), &QQuickWindow::frameSwapped);
    for (int i = 0; i < 3; ++i) {
        m_window->update();
        // Waits for one more swapped frame in each round. A layout that settles only while drawing
        // could still move the text, so the position is compared again after three frames.
        QTRY_VERIFY(frames.size() > i);
    }
    QCOMPARE(flow->property("contentY").toDouble(), top);
}

void TestReaderScreen::modeSegmentsReadInBothThemes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestReaderScreen::modeSegmentsReadInBothThemes()
{
    QFETCH(bool, dark);
    // Without animation the colours are final at once; otherwise the contrast could be measured on
    // a shade halfway between the themes.
    m_scope->get<AppTheme>()->setAnimationDuration(0);
    m_scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    QVERIFY(openReader());
    QVERIFY(click("readerMenuButton"));
    QQuickItem *settingsEntry = nullptr;
    QTRY_VERIFY((settingsEntry = findQuickItem(m_window->contentItem(), QStringLiteral("menuSettings"), true)));
    QVERIFY(QQuickTest::qWaitForPolish(m_window));
    // The menu entry is not part of the page, so click() cannot find it. Its centre is worked out
    // here the same way, after the same wait for polish.
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                      settingsEntry->mapToScene(QPointF(settingsEntry->width() / 2, settingsEntry->height() / 2)).toPoint());
    QQuickItem *paragraph = nullptr;
    QTRY_VERIFY((paragraph = findQuickItem(m_window->contentItem(), QStringLiteral("modeParagraph"), true)));
    QQuickItem *list = findQuickItem(m_window->contentItem(), QStringLiteral("modeList"), true);
    QVERIFY(list);
    // "Paragraf" is the mode in force: its segment is filled, and its label reads on the fill.
    QCOMPARE(paragraph->property("checked").toBool(), true);
    QCOMPARE(list->property("checked").toBool(), false);
    QQuickItem *fill = findQuickItem(paragraph, QStringLiteral("segmentFill"));
    QQuickItem *label = findQuickItem(paragraph, QStringLiteral("segmentLabel"));
    QVERIFY(fill && fill->isVisible() && label);
    const QColor fillColour = fill->property("color").value<QColor>();
    const QColor textColour = label->property("color").value<QColor>();
    // 4.5 to 1 is the WCAG AA minimum for text of normal size. On failure, both colours are
    // printed as text/fill.
    QVERIFY2(AppTheme::contrastRatio(textColour, fillColour) >= 4.5,
             qPrintable(textColour.name() + QLatin1Char('/') + fillColour.name()));
    // The fill exists in the other segment too but is hidden, so that label has to be compared
    // with the surface behind it.
    QVERIFY(!findQuickItem(list, QStringLiteral("segmentFill"))->isVisible());
    // The other segment's label reads on the dialog's surface.
    const QColor surface = m_scope->get<AppTheme>()->colors().surface;
    QVERIFY(AppTheme::contrastRatio(findQuickItem(list, QStringLiteral("segmentLabel"))->property("color").value<QColor>(),
                                    surface) >= 4.5);
}

void TestReaderScreen::tapsSelectAndNameTheVerses()
{
    QVERIFY(openReader());
    // The first chapter of the first book has no previous chapter; Genesis 3 has both.
    QCOMPARE(m_scope->get<AlkitabNotifier>()->selectedChapter(), QStringLiteral("1"));
    QVERIFY(item("floatingNextButton")->isVisible());
    QVERIFY(!item("floatingPreviousButton")->isVisible());
    QVERIFY(goTo(QStringLiteral("3")));
    QVERIFY(item("floatingNextButton")->isVisible());
    QTRY_VERIFY(item("floatingPreviousButton")->isVisible());

    for (const char *verse : { "5", "1", "3", "2" })
        QVERIFY(tapVerse(verse));
    // The selection keeps the order of the taps, whereas the reference sorts the verses and joins
    // neighbours: 5, 1, 3, 2 is shown as 3:1-3,5.
    QTRY_COMPARE(m_reader->selectedVerses(), QStringList({ "5", "1", "3", "2" }));
    QCOMPARE(item("selectionReference")->property("text").toString(), QStringLiteral("Genesis 3:1-3,5"));
    QVERIFY(item("selectionBar")->isVisible());
    // The selection bar and the floating buttons exclude each other; the next button returns when
    // the selection ends, as checked further down.
    QVERIFY(!item("floatingNextButton")->isVisible());

    // A second tap takes a verse out; the close button ends the selection.
    QVERIFY(tapVerse("3"));
    QTRY_COMPARE(item("selectionReference")->property("text").toString(), QStringLiteral("Genesis 3:1-2,5"));
    QVERIFY(click("selectionCloseButton"));
    QTRY_VERIFY(!item("selectionBar")->isVisible());
    QVERIFY(item("floatingNextButton")->isVisible());

    // A new chapter starts with nothing selected.
    QVERIFY(tapVerse("4"));
    QTRY_COMPARE(m_reader->selectedVerses(), QStringList({ "4" }));
    QVERIFY(goTo(QStringLiteral("4")));
    QVERIFY(m_reader->selectedVerses().isEmpty());
}

// The version, book and chapter choosers opened from the keyboard: every row
// of their lists is named after what it shows, and the chosen one is selected.
void TestReaderScreen::choosersNameTheirRows()
{
    QVERIFY(openReader(QSize(900, 700)));
    QVERIFY(goTo(QStringLiteral("3")));
    // No assistive tool is attached in a test run, so accessibility is switched on by hand before
    // the rows are asked for their names and states.
    QAccessible::setActive(true);
    for (const QString &name : { QStringLiteral("typeChooser"), QStringLiteral("bookChooser"),
                                 QStringLiteral("chapterChooser") }) {
        QQuickItem *chooser = item(name);
        QVERIFY2(chooser, qPrintable(name));
        chooser->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        // A popup is not among the page's items, so its rows are reached step by step: the
        // chooser's popup, the list that is its content, and the list's own content item, whose
        // children are the rows.
        auto *popup = chooser->property("popup").value<QObject *>();
        QVERIFY(popup);
        QTRY_VERIFY2(popup->property("opened").toBool(), qPrintable(name));
        auto *list = popup->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        auto *rows = list->property("contentItem").value<QQuickItem *>();
        QVERIFY(rows);
        QTRY_VERIFY(!rows->childItems().isEmpty());
        const int current = chooser->property("currentIndex").toInt();
        QVERIFY2(current >= 0, qPrintable(name));
        int named = 0;
        bool currentSeen = false;
        for (QQuickItem *row : rows->childItems()) {
            // The content item may also hold children that are not rows, and rows that are not
            // shown. Only visible buttons are checked.
            if (!row->inherits("QQuickAbstractButton") || !row->isVisible())
                continue;
            const QString text = row->property("text").toString();
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(row);
            QVERIFY(accessible);
            QVERIFY2(!text.isEmpty(), qPrintable(name));
            QCOMPARE(accessible->text(QAccessible::Name), text);
            const bool isCurrent = text == chooser->property("currentText").toString();
            currentSeen = currentSeen || isCurrent;
            // Checked in both directions: the current row has to be marked as selected and the
            // other rows must not be.
            QVERIFY2(accessible->state().selected == isCurrent, qPrintable(name + QLatin1Char(' ') + text));
            ++named;
        }
        // If every child had been skipped, the loop would have checked nothing and still passed.
        QVERIFY2(named > 0, qPrintable(name));
        QVERIFY2(currentSeen, qPrintable(name));
        QTest::keyClick(m_window, Qt::Key_Escape);
        // The popup has to be gone before the next chooser is given the focus, or the next key
        // press could still go to it.
        QTRY_VERIFY2(!popup->property("visible").toBool(), qPrintable(name));
    }
}

void TestReaderScreen::keyboardWalksAndSelectsVerses()
{
    QVERIFY(openReader(QSize(900, 500)));
    QVERIFY(goTo(QStringLiteral("3")));
    auto *flow = item(QStringLiteral("verseFlow"));
    auto *text = item(QStringLiteral("verseText"));
    QQuickItem *mark = item(QStringLiteral("focusVerseMark"));
    text->forceActiveFocus();
    QTRY_VERIFY(text->hasActiveFocus());
    // Focus on the text alone does not show the mark; it appears with the first step made from the
    // keyboard.
    QVERIFY(!mark->isVisible());

    // The first step lands on the first verse in view, then walks on.
    const QList<ScriptureVerse> verses = m_scope->get<AlkitabNotifier>()->state().verses;
    QVERIFY(verses.size() > 20);
    QTest::keyClick(m_window, Qt::Key_Down);
    QCOMPARE(m_reader->focusVerse(), QStringLiteral("1"));
    QTRY_VERIFY(mark->isVisible());
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Down);
    QCOMPARE(m_reader->focusVerse(), QStringLiteral("3"));
    QVERIFY(m_reader->focusVerseLabel().startsWith(QStringLiteral("Ayat 3: ")));
    QTest::keyClick(m_window, Qt::Key_Space);
    QTest::keyClick(m_window, Qt::Key_Up);
    QTest::keyClick(m_window, Qt::Key_Return);
    // Space took verse 3, then Up moved to verse 2 and Return took that one. Both keys select, and
    // the order is that of choosing.
    QTRY_COMPARE(m_reader->selectedVerses(), QStringList({ "3", "2" }));
    QVERIFY(m_reader->focusVerseLabel().startsWith(QStringLiteral("Ayat 2, dipilih: ")));
    QVERIFY(item("selectionBar")->isVisible());

    // The mark covers the verse's band, and walking far down scrolls it into view.
    const QRectF band = m_reader->verseBounds(QStringLiteral("2"));
    QVERIFY(band.height() > 0);
    // The band is in document coordinates: 8 takes it to its place in the text, as with itemTop(),
    // and the mark starts 4 above it. A band at 30 puts the mark at 34.
    QTRY_COMPARE(mark->y(), band.y() + 8 - 4);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(m_window, Qt::Key_Down);
    // The walk started from verse 2, which has index 1, so twenty steps down lead to index 21.
    QCOMPARE(m_reader->focusVerse(), verses[21].verse);
    // In view, and above the selection bar floating over the text's bottom.
    QQuickItem *bar = item("selectionBar");
    QVERIFY(bar->isVisible());
    // Both are mapped into the view, since the mark moves with the text and the bar does not. The
    // mark's lower edge may touch the bar's upper edge but not pass it.
    QTRY_VERIFY(mark->mapToItem(flow, QPointF(0, 0)).y() + mark->height() <= bar->mapToItem(flow, QPointF(0, 0)).y());
    QVERIFY(mark->mapToItem(flow, QPointF(0, 0)).y() >= 0);

    // The ends hold; Escape ends the selection.
    for (int i = 0; i < verses.size(); ++i)
        QTest::keyClick(m_window, Qt::Key_Down);
    // There were more key presses than verses left, so this shows that walking past the end stays
    // on the last verse and does not start over.
    QCOMPARE(m_reader->focusVerse(), verses.last().verse);
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(m_reader->selectedVerses().isEmpty());

    // Another chapter starts without a keyboard verse; the first step takes
    // the verse at the top of the text.
    QVERIFY(goTo(QStringLiteral("4")));
    QVERIFY(m_reader->focusVerse().isEmpty());
    QTRY_VERIFY(!mark->isVisible());
    // Two pixels past the place where item 1 starts, so that item 1 and not item 0 counts as the
    // one on top.
    flow->setProperty("contentY", m_reader->itemTop(1) + 8 + 2);
    QTRY_VERIFY(m_reader->anchorIndex() >= 1);
    text->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_Down);
    // A first step that ignored the scroll position would land on verse 1.
    QVERIFY(m_reader->focusVerse() != QStringLiteral("1"));
    QVERIFY(!m_reader->focusVerse().isEmpty());
}

void TestReaderScreen::copyAndShareKeepTheSelection()
{
    QVERIFY(openReader());
    QVERIFY(goTo(QStringLiteral("3")));
    auto *share = new CapturingShareService;
    // Takes the place of the real service in the scope, so nothing is handed to the system. The
    // test keeps the pointer to read what was shared.
    m_scope->replace<ShareService>(share);

    QVERIFY(tapVerse("2"));
    QVERIFY(tapVerse("1"));
    QTRY_COMPARE(m_reader->selectedVerses().size(), 2);
    const QList<ScriptureLibrary::Verse> verses = m_server->scripture().chapter(versionOneBook("Genesis"), 3);
    // The verses appear in chapter order although 2 was tapped before 1. Their trimmed texts are
    // joined by a space, followed in brackets by the version's name in capitals, the book's
    // abbreviation and the range.
    const QString expected = verses[0].text.trimmed() + QLatin1Char(' ') + verses[1].text.trimmed() + QStringLiteral(" (")
            + m_server->scripture().versions().first().name.toUpper() + QLatin1Char(' ') + verses[0].abbr
            + QStringLiteral(" 3:1-2)");

    QVERIFY(click("copyAction"));
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), expected);
    SnackBarHost *snackBars = m_scope->get<SnackBarHost>();
    QCOMPARE(snackBars->text(), QStringLiteral("Ayat berhasil disalin!"));
    QVERIFY(click("shareAction"));
    // Exactly one share, with the very text that was copied. The selection is then still there, so
    // a user can do one after the other.
    QCOMPARE(share->shared, QStringList({ expected }));
    QCOMPARE(m_reader->selectedVerses().size(), 2);
}

void TestReaderScreen::highlightWithoutSignInAsksForIt()
{
    QVERIFY(openReader());
    QVERIFY(tapVerse("1"));
    QTRY_VERIFY(item("selectionBar")->isVisible());
    // Loading the page makes requests of its own; from here on only those caused by the tap on the
    // colour are logged.
    m_log.clear();

    QVERIFY(click("paletteColor:0"));
    QVERIFY(waitForPage(QStringLiteral("loginScreen")));
    // The login page lies on top of the reader and does not replace it, so the page and its
    // selection are still there to go back to.
    QCOMPARE(stack()->property("depth").toInt(), 2);
    QCOMPARE(m_scope->get<SnackBarHost>()->text(),
             QStringLiteral("Silakan login terlebih dahulu untuk menyimpan catatan dan stabilo."));
    QVERIFY(requestLines(QStringLiteral("POST /api/v1/user/highlights")).isEmpty());
    QCOMPARE(m_reader->selectedVerses(), QStringList({ "1" }));
}

void TestReaderScreen::highlightSignedInSendsItAndClears()
{
    signIn();
    QVERIFY(openReader());
    QVERIFY(goTo(QStringLiteral("3")));
    QVERIFY(tapVerse("4"));
    QVERIFY(tapVerse("3"));
    QTRY_COMPARE(m_reader->selectedVerses().size(), 2);

    // The colour chosen from the keyboard: once the bar has gone, the keyboard is on the text.
    item("paletteColor:0")->forceActiveFocus();
    QTRY_VERIFY(item("paletteColor:0")->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Space);
    QTRY_VERIFY(m_reader->selectedVerses().isEmpty());
    QTRY_VERIFY(!item("selectionBar")->isVisible());
    QTRY_COMPARE(m_window->activeFocusItem(), item("verseText"));
    // The two verses travel in one request, not in one each.
    QCOMPARE(requestLines(QStringLiteral("POST /api/v1/user/highlights")).size(), 1);
    const QList<ArchiveStore::Highlight> stored = m_server->archives().highlights(1);
    QCOMPARE(stored.size(), 1);
    // Tapped as 4 and then 3, but stored in ascending order.
    QCOMPARE(stored.first().verses, QList<int>({ 3, 4 }));
    // A colour is sent as the decimal form of its ARGB value: 4294947770 is 0xFFFFB3BA, the colour
    // looked for in the text below.
    QCOMPARE(stored.first().color, QStringLiteral("4294947770"));
    QCOMPARE(stored.first().reference, QStringLiteral("Genesis 3:3-4"));

    // Both verses are painted, their neighbours are not.
    QTextDocument *document = m_reader->document();
    // A verse can consist of several fragments, so the results are combined: it counts as painted
    // as soon as one of its fragments has the colour.
    QMap<QString, bool> painted;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (href.startsWith(QLatin1String("verse:")))
                painted[href.mid(6)] |= it.fragment().charFormat().background().color() == QColor(0xFF, 0xB3, 0xBA);
        }
    }
    QVERIFY(painted.value("3") && painted.value("4"));
    // The neighbours are checked too, since painting the whole paragraph would also satisfy the
    // line above.
    QVERIFY(!painted.value("2") && !painted.value("5"));

    // Erasing sends the removal for the selection and clears it.
    QVERIFY(tapVerse("3"));
    QTRY_COMPARE(m_reader->selectedVerses().size(), 1);
    QVERIFY(click("eraseHighlightButton"));
    QTRY_VERIFY(m_reader->selectedVerses().isEmpty());
    QCOMPARE(requestLines(QStringLiteral("DELETE /api/v1/user/highlights")).size(), 1);
    // Verse 3 is taken out of the stored highlight and verse 4 keeps it: erasing works on the
    // selection, not on the highlight as a whole.
    QTRY_COMPARE(m_server->archives().highlights(1).first().verses, QList<int>({ 4 }));
}

void TestReaderScreen::noteEditorGetsTheSelectionAndClearsItOnReturn()
{
    signIn();
    QVERIFY(openReader());
    QVERIFY(goTo(QStringLiteral("3")));
    QVERIFY(tapVerse("2"));
    QVERIFY(tapVerse("1"));
    QTRY_COMPARE(m_reader->selectedVerses().size(), 2);
    // Cleared before the editor opens, so the count at the end covers the whole way there and
    // back.
    m_log.clear();

    QVERIFY(click("noteAction"));
    QVERIFY(waitForPage(QStringLiteral("noteEditorScreen")));
    QObject *editor = stack()->property("currentItem").value<QObject *>();
    const QList<ScriptureLibrary::Verse> verses = m_server->scripture().chapter(versionOneBook("Genesis"), 3);
    QCOMPARE(editor->property("bookId").toInt(), versionOneBook("Genesis"));
    QCOMPARE(editor->property("chapter").toString(), QStringLiteral("3"));
    // Handed over in chapter order, although verse 2 was tapped first.
    QCOMPARE(editor->property("verses").toStringList(), QStringList({ "1", "2" }));
    QCOMPARE(editor->property("reference").toString(), QStringLiteral("Genesis 3:1-2"));
    // The quote has one line for each verse, made of its number, a full stop and the trimmed text,
    // unlike the copied text, which runs the verses together.
    QCOMPARE(editor->property("quoteText").toString(),
             QStringLiteral("1. ") + verses[0].text.trimmed() + QStringLiteral("\n2. ") + verses[1].text.trimmed());
    // A new note: the editor holds no existing one.
    auto *editorState = editor->findChild<NoteEditorScreenState *>();
    QVERIFY(editorState);
    QVERIFY(!editorState->isExisting());
    QCOMPARE(editor->property("embedded").toBool(), false);

    // Back without saving: the selection ends and the archive is read again.
    QVERIFY(click("backButton"));
    QVERIFY(waitForPage(QStringLiteral("alkitabScreen")));
    QTRY_VERIFY(m_reader->selectedVerses().isEmpty());
    QTRY_COMPARE(requestLines(QStringLiteral("GET /api/v1/user/archives")).size(), 1);
}

void TestReaderScreen::modeSwitchKeepsTheVerseOnTop()
{
    QVERIFY(openReader(QSize(900, 500)));
    ReaderSettingsNotifier *settings = m_scope->get<ReaderSettingsNotifier>();
    ReaderSettings list = settings->settings();
    list.readingMode = ReaderSettings::listMode;
    settings->saveSettings(list);
    QVERIFY(goTo(QStringLiteral("3")));
    auto *flow = item(QStringLiteral("verseFlow"));
    const QList<ScriptureVerse> verses = m_scope->get<AlkitabNotifier>()->state().verses;

    // Verse 7 (item 6) at the top of the list.
    flow->setProperty("contentY", m_reader->itemTop(6) + 8 + 2);
    QTRY_COMPARE(m_reader->anchorIndex(), 6);

    ReaderSettings paragraphs = settings->settings();
    paragraphs.readingMode = ReaderSettings::paragraphMode;
    settings->saveSettings(paragraphs);
    // In paragraph mode an item is a group of verses, so the index is different and has to be
    // looked up again for the same verse.
    const int block = ReaderText::itemIndexForVerse(verses, ReaderSettings::paragraphMode, QStringLiteral("7"));
    QTRY_COMPARE(m_reader->anchorIndex(), block);
    const QList<ParagraphBlock> blocks = groupParagraphs(verses);
    // Confirms on the groups themselves that the index found above belongs to the paragraph with
    // verse 7. The position checks would otherwise rest on that one lookup.
    const bool holdsSeven = std::any_of(blocks[block].verses.cbegin(), blocks[block].verses.cend(),
                                        [](const ScriptureVerse &v) { return v.verse == QLatin1String("7"); });
    QVERIFY(holdsSeven);
    // The first block is the exception to the sum with 8: it rests at 0, the very start of the
    // text.
    const double expectedTop = block == 0 ? 0 : m_reader->itemTop(block) + 8;
    QTRY_COMPARE(flow->property("contentY").toDouble(), expectedTop);

    // Back to the list: the paragraph's first verse is on top.
    settings->saveSettings(list);
    // The way back starts from the paragraph and not from verse 7. If the paragraph on top held
    // verses 6 to 8, the list would show verse 6, item 5.
    const int first = int(verses.indexOf(blocks[block].verses.first()));
    QTRY_COMPARE(m_reader->anchorIndex(), first);
    QTRY_COMPARE(flow->property("contentY").toDouble(), first == 0 ? 0 : m_reader->itemTop(first) + 8);
}

void TestReaderScreen::resizeKeepsTheItemOnTop()
{
    ReaderSettingsNotifier *settings = m_scope->get<ReaderSettingsNotifier>();
    ReaderSettings list = settings->settings();
    list.readingMode = ReaderSettings::listMode;
    settings->saveSettings(list);
    QVERIFY(openReader(QSize(900, 500)));
    auto *flow = item(QStringLiteral("verseFlow"));
    // There have to be items after number 10, so that it can reach the top of the view without the
    // end of the text getting in the way.
    QVERIFY(m_reader->itemCount() > 12);
    flow->setProperty("contentY", m_reader->itemTop(10) + 8 + 2);
    QTRY_COMPARE(m_reader->anchorIndex(), 10);

    // Narrower: the lines wrap anew and item 10 moves down the text, yet stays on top.
    const double before = m_reader->itemTop(10);
    m_window->resize(520, 500);
    // The item moving down shows that the lines have been wrapped anew. Only after that do the
    // position checks say something about the resize.
    QTRY_VERIFY(m_reader->itemTop(10) > before);
    QTRY_COMPARE(flow->property("contentY").toDouble(), m_reader->itemTop(10) + 8);
    QCOMPARE(m_reader->anchorIndex(), 10);
}

void TestReaderScreen::coverScreenBelow400_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cover");
    // The two widths lie on either side of the limit, so a comparison that is off by one fails one
    // of the rows.
    QTest::newRow("399") << 399 << true;
    QTest::newRow("400") << 400 << false;
}

void TestReaderScreen::coverScreenBelow400()
{
    QFETCH(int, width);
    QFETCH(bool, cover);
    QVERIFY(openReader(QSize(width, 700)));
    // Visibility is waited for once; the checks that follow depend on the same width and are made
    // directly.
    QTRY_COMPARE(item("coverBottomBar")->isVisible(), cover);
    QCOMPARE(item("floatingNextButton")->isVisible(), !cover);
    QCOMPARE(item("appBarTitle")->property("text").toString(),
             cover ? QStringLiteral("Genesis 1") : QStringLiteral("Alkitab"));
    // A cover screen has the lower bar with the smaller title.
    QCOMPARE(item("adaptiveAppBar")->height(), cover ? 44.0 : 64.0);
    QCOMPARE(item("appBarTitle")->property("font").value<QFont>().pixelSize(), cover ? 17 : 22);
    if (cover) {
        // The first chapter of the first book: previous is shown but disabled.
        QVERIFY(!item("coverPreviousButton")->isEnabled());
        QVERIFY(click("coverNextButton"));
        QTRY_COMPARE(m_scope->get<AlkitabNotifier>()->selectedChapter(), QStringLiteral("2"));
        QTRY_COMPARE(item("appBarTitle")->property("text").toString(), QStringLiteral("Genesis 2"));
    }
}

void TestReaderScreen::targetVerseSetWhileLoadingIsScrolledTo()
{
    QVERIFY(openReader(QSize(900, 500)));
    AlkitabNotifier *notifier = m_scope->get<AlkitabNotifier>();
    // The task is kept but not awaited. It has already run up to its request when the call
    // returns, which is why the loading flag can be checked at once and the target set in the
    // middle of the load.
    auto choosing = notifier->selectChapter(QStringLiteral("5"));
    QVERIFY(notifier->state().isLoadingVerses);
    notifier->setTargetVerse(QStringLiteral("20"));
    QTRY_VERIFY_WITH_TIMEOUT(!notifier->state().targetVerse.has_value(), waitMs);
    const int index = ReaderText::itemIndexForVerse(notifier->state().verses, ReaderSettings::paragraphMode,
                                                    QStringLiteral("20"));
    QVERIFY(index > 0);
    // The text scrolls until the verse's item is at the top, or the end of the text is.
    auto *flow = item(QStringLiteral("verseFlow"));
    const double top = std::min(m_reader->itemTop(index) + 8,
                                flow->property("contentHeight").toDouble() - flow->height());
    QTRY_COMPARE(flow->property("contentY").toDouble(), top);
    // Whichever of the two limits applied, the item has to begin within the view: not above its
    // top edge and before its bottom edge.
    QVERIFY(m_reader->itemTop(index) + 8 >= top && m_reader->itemTop(index) + 8 < top + flow->height());

    // A verse the chapter does not have stays asked for.
    notifier->setTargetVerse(QStringLiteral("999"));
    // Gives the page time to react, as there is no event to wait for when a target is left alone.
    QTest::qWait(50);
    QCOMPARE(notifier->state().targetVerse, std::optional<QString>(QStringLiteral("999")));
}

void TestReaderScreen::aLongChapterComesInPartsFromItsTop_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("paragraphs") << QString(ReaderSettings::paragraphMode);
    QTest::newRow("list") << QString(ReaderSettings::listMode);
}

void TestReaderScreen::aLongChapterComesInPartsFromItsTop()
{
    QFETCH(QString, mode);
    ReaderSettingsNotifier *settings = m_scope->get<ReaderSettingsNotifier>();
    ReaderSettings chosen = settings->settings();
    chosen.readingMode = mode;
    settings->saveSettings(chosen);
    QVERIFY(openReader(QSize(900, 500)));
    QVERIFY(goTo(QStringLiteral("Psalms"), QStringLiteral("118")));
    auto *flow = item(QStringLiteral("verseFlow"));
    AlkitabNotifier *notifier = m_scope->get<AlkitabNotifier>();

    // What the text holds each time it changes, once the new chapter is in.
    struct Seen
    {
        int items;
        double contentY;
        QString firstBlock;
    };
    QList<Seen> seen;
    // Context of the connection below. It is declared after the list and so destroyed before it,
    // which ends the connection while the variables the lambda refers to still exist.
    QObject watching;
    connect(m_reader.data(), &AlkitabScreenState::documentChanged, &watching, [&] {
        // Leaves out changes made while chapter 118 is still selected, and documents without items
        // in between, so the list begins with the first part of chapter 119.
        if (notifier->selectedChapter() == QLatin1String("119") && m_reader->itemCount() > 0)
            seen.append({ m_reader->itemCount(), flow->property("contentY").toDouble(),
                          m_reader->document()->begin().text() });
    });
    QVERIFY(click(QStringLiteral("floatingNextButton")));
    QTRY_VERIFY_WITH_TIMEOUT(notifier->selectedChapter() == QLatin1String("119") && m_reader->textComplete()
                                     && m_reader->contentState() == QLatin1String("text"),
                             waitMs);
    const QList<ScriptureVerse> verses = notifier->state().verses;
    QCOMPARE(verses.size(), 176);
    // What the finished text must hold: one item for each verse in list mode, one for each group
    // of verses in paragraph mode.
    const int items = mode == ReaderSettings::listMode ? 176 : int(groupParagraphs(verses).size());

    // The first part is the top of the chapter, not the whole of it; the
    // rest follows part by part below it, and the text stays at its top.
    QVERIFY(seen.size() > 1);
    // Fewer items than the whole means that text was on screen before the chapter was finished.
    // Together with the last entry it shows that the chapter grew to its full length.
    QVERIFY(seen.first().items < items);
    QCOMPARE(seen.last().items, items);
    QCOMPARE(m_reader->itemCount(), items);
    for (qsizetype i = 0; i < seen.size(); ++i) {
        // Parts are added below what is already there, so neither the scroll position nor the
        // first block may change from one part to the next.
        QCOMPARE(seen[i].contentY, 0.0);
        QCOMPARE(seen[i].firstBlock, seen.first().firstBlock);
        if (i > 0)
            QVERIFY(seen[i].items > seen[i - 1].items);
    }

    // Every verse once, in order.
    QStringList linked;
    QTextDocument *document = m_reader->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            // Fragments of the same verse that follow each other count once. A verse that turned
            // up again further down would be added a second time and spoil the count of 176.
            if (href.startsWith(QLatin1String("verse:")) && (linked.isEmpty() || linked.last() != href))
                linked.append(href);
        }
    }
    QCOMPARE(linked.size(), 176);
    for (qsizetype i = 0; i < linked.size(); ++i)
        QCOMPARE(linked[i], VerseDocument::verseLink(verses[i].verse));

    // The end of the chapter is there to tap; the selection keeps the place.
    QVERIFY(tapVerse(QStringLiteral("170")));
    QTRY_COMPARE(m_reader->selectedVerses(), QStringList({ QStringLiteral("170") }));
    const double scrolled = flow->property("contentY").toDouble();
    QVERIFY(scrolled > 0);
    m_reader->clearSelection();
    QVERIFY(m_reader->selectedVerses().isEmpty());
    // Ending the selection redraws the verse but must leave the text where the tap had scrolled
    // it.
    QCOMPARE(flow->property("contentY").toDouble(), scrolled);

    // Back a chapter and forward again: the long chapter comes in parts once more, from its top.
    seen.clear();
    QVERIFY(click(QStringLiteral("floatingPreviousButton")));
    QTRY_VERIFY_WITH_TIMEOUT(notifier->selectedChapter() == QLatin1String("118") && m_reader->textComplete()
                                     && m_reader->contentState() == QLatin1String("text"),
                             waitMs);
    QVERIFY(click(QStringLiteral("floatingNextButton")));
    QTRY_VERIFY_WITH_TIMEOUT(notifier->selectedChapter() == QLatin1String("119") && m_reader->textComplete()
                                     && m_reader->contentState() == QLatin1String("text"),
                             waitMs);
    // More than one change on the second visit as well: the long chapter is built up again in
    // parts.
    QVERIFY(seen.size() > 1);
    QCOMPARE(seen.last().items, items);
    QCOMPARE(flow->property("contentY").toDouble(), 0.0);
}

void TestReaderScreen::foldPosturesSplitTheBody_data()
{
    QTest::addColumn<int>("posture");
    QTest::addColumn<QRectF>("hinge"); // window coordinates
    QTest::addColumn<QString>("panel"); // "none", "hinge" or "divider"
    QTest::addColumn<bool>("tabletop");

    // The hinge covers x = 600 to 620, leaving room for a panel of books to its left; the reader
    // begins at its right edge.
    QTest::newRow("book, hinge far into the body")
            << int(FoldState::Posture::HalfOpenVerticalHinge) << QRectF(600, 0, 20, 800) << "hinge" << false;
    // Only 150 pixels lie to the left of this hinge. No panel is expected there, yet the reader
    // still keeps clear of the hinge and begins at its right edge.
    QTest::newRow("book, hinge near the body's left edge")
            << int(FoldState::Posture::HalfOpenVerticalHinge) << QRectF(150, 0, 20, 800) << "none" << false;
    // A hinge without width at x = 1200, the edge of a window 1200 wide, leaves no room beyond it.
    // The body is then divided by proportion and not at the hinge.
    QTest::newRow("book, hinge at the right edge")
            << int(FoldState::Posture::HalfOpenVerticalHinge) << QRectF(1200, 0, 0, 800) << "divider" << false;
    QTest::newRow("tabletop") << int(FoldState::Posture::HalfOpenHorizontalHinge) << QRectF(0, 420, 1200, 24)
                              << "none" << true;
}

void TestReaderScreen::foldPosturesSplitTheBody()
{
    QFETCH(int, posture);
    QFETCH(QRectF, hinge);
    QFETCH(QString, panel);
    QFETCH(bool, tabletop);
    QVERIFY(openReader(QSize(1200, 800)));
    // Captures by value because the source stays installed until cleanup() replaces it, after this
    // function's variables are gone.
    AlkitabScreenState::setFoldSourceForTesting([=] {
        return FoldState { FoldState::Posture(posture), hinge };
    });
    // A new source announces nothing by itself, so the page is told to read the fold again.
    m_reader->refreshFold();

    const auto saveView = [this] {
        const QString folder = QStringLiteral(ARTEFACTS_DIR);
        QDir().mkpath(folder);
        // Turns the row's name into a file name: "book, hinge at the right edge" becomes
        // "book-hinge-at-the-right-edge".
        QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        m_window->grabWindow().save(folder + QStringLiteral("/reader-posture-") + tag.remove(QLatin1Char(',')) + ".png");
    };
    QQuickItem *body = item("readerBody");
    QQuickItem *readerPane = item("readerPane");
    QQuickItem *bookPanel = item("bookPanel");
    // The hinge is given in window coordinates, the panes are placed within the body. Subtracting
    // this origin takes one to the other.
    const QPointF bodyOrigin = body->mapToScene(QPointF(0, 0));
    const double bodyWidth = body->width();
    if (tabletop) {
        QQuickItem *controls = item("tabletopControls");
        QTRY_VERIFY(controls->isVisible());
        // The reader ends where the hinge begins and the controls start below it. With a body that
        // begins at 100, a hinge at 420 and 24 high gives a reader 320 high and controls at 344.
        const double readerBottom = hinge.top() - bodyOrigin.y();
        QTRY_COMPARE(readerPane->height(), readerBottom);
        QCOMPARE(controls->y(), readerBottom + hinge.height());
        saveView();
        QVERIFY(!item("floatingNextButton")->isVisible());
        QVERIFY(click("tabletopNotesButton"));
        QVERIFY(waitForPage(QStringLiteral("archiveScreen")));
        // The archive page is on top by now, and the checks below concern side-by-side panes only.
        return;
    }
    QVERIFY(!item("tabletopControls")->isVisible());
    if (panel == QLatin1String("hinge")) {
        QTRY_VERIFY(bookPanel->isVisible());
        QCOMPARE(bookPanel->width(), hinge.left() - bodyOrigin.x());
        QCOMPARE(readerPane->x(), hinge.right() - bodyOrigin.x());
        // A book chosen in the panel loads its chapters under it.
        QTRY_VERIFY(item("bookEntry:1")->height() > 0);
        QVERIFY(click("bookEntry:1"));
        QTRY_COMPARE(m_reader->bookIndex(), 1);
        // The chip is looked up again on each try, because the chapters of the chosen book arrive
        // later and their items do not exist before that.
        QTRY_VERIFY(item("chapterChip:2") && item("chapterChip:2")->isVisible());
        QVERIFY(click("chapterChip:2"));
        QTRY_COMPARE(m_scope->get<AlkitabNotifier>()->selectedChapter(), QStringLiteral("2"));
    } else if (panel == QLatin1String("none")) {
        QTRY_COMPARE(readerPane->x(), hinge.right() - bodyOrigin.x());
        QVERIFY(!bookPanel->isVisible());
    } else {
        // Four tenths of the body, held between 200 and 360: a body of 1200 would give 480 and is
        // held at 360, one of 600 gives 240.
        const double expected = std::clamp(0.4 * bodyWidth, 200.0, 360.0);
        QTRY_VERIFY(bookPanel->isVisible());
        QCOMPARE(bookPanel->width(), expected);
        QVERIFY(item("bookDivider")->isVisible());
        // The divider between the two takes one pixel, so a panel of 360 puts the reader at 361.
        QCOMPARE(readerPane->x(), expected + 1);
    }
    // In each of the side-by-side cases the reader pane reaches the right edge of the body,
    // whatever lies to its left.
    QCOMPARE(readerPane->x() + readerPane->width(), bodyWidth);
    saveView();
}

void TestReaderScreen::searchAndArchiveOpenFromTheReader()
{
    QVERIFY(openReader());
    // A key press is delivered through the item with focus, so the shortcut is tried only when
    // there is one.
    QVERIFY(m_window->activeFocusItem());
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(waitForPage(QStringLiteral("searchScreen")));
    QVERIFY(click("backButton"));
    QVERIFY(waitForPage(QStringLiteral("alkitabScreen")));

    m_log.clear();
    m_reader->openArchive();
    QVERIFY(waitForPage(QStringLiteral("archiveScreen")));
    QVERIFY(click("backButton"));
    QVERIFY(waitForPage(QStringLiteral("alkitabScreen")));
    // One read of the archive for the whole way there and back, counted from before the page was
    // opened.
    QTRY_COMPARE(requestLines(QStringLiteral("GET /api/v1/user/archives")).size(), 1);
}

void TestReaderScreen::highlightsAndSelectionAreDrawn_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("mode");
    // Two themes, two widths and two modes make eight rows. The width of 380 lies under the limit
    // of 400 and so also covers the cover screen layout. The tags name the saved pictures as well.
    for (const bool dark : { false, true }) {
        for (const QSize size : { QSize(380, 720), QSize(1100, 720) }) {
            for (const QString &mode : { ReaderSettings::paragraphMode, ReaderSettings::listMode }) {
                const QString tag = QStringLiteral("%1-%2-%3")
                                            .arg(dark ? "dark" : "light", size.width() < 600 ? "compact" : "wide", mode);
                QTest::newRow(qPrintable(tag)) << dark << size << mode;
            }
        }
    }
}

void TestReaderScreen::highlightsAndSelectionAreDrawn()
{
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(QString, mode);
    signIn();
    const int genesis = versionOneBook("Genesis");
    // Saved before the window exists, so the page has to draw it from the archive when it opens.
    // The number is the decimal form of 0xFFBAE1FF, the blue searched for below.
    auto saving = m_scope->get<ArchiveNotifier>()->saveHighlight(genesis, QStringLiteral("1"), QStringLiteral("4290437631"),
                                                                 QStringLiteral("Genesis 1:2-3"), { "2", "3" });
    QVERIFY(QCoro::waitFor(std::move(saving)));
    m_scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    ReaderSettingsNotifier *settings = m_scope->get<ReaderSettingsNotifier>();
    ReaderSettings chosen = settings->settings();
    chosen.readingMode = mode;
    settings->saveSettings(chosen);
    QVERIFY(openReader(size));
    QTRY_VERIFY(!m_scope->get<ArchiveNotifier>()->state().highlights.isEmpty());
    QVERIFY(tapVerse("4"));
    QTRY_VERIFY(item("selectionBar")->isVisible());
    // A tap selects a verse, not text.
    QTRY_COMPARE(item("verseText")->property("selectedText").toString(), QString());
    // The selected verse is underlined dashed, under its own text.
    QQuickItem *underline = nullptr;
    QTRY_VERIFY((underline = findQuickItem(item("verseText"), QStringLiteral("selectionUnderline"))));
    // The place of verse 4 in the document, against which the line is measured; the line has to
    // lie under this verse and not under another.
    const QRectF band = m_reader->verseBounds(QStringLiteral("4"));
    // The overlay lies at the text's origin: its lines are in text coordinates.
    const double underlineY = underline->y() + 1;
    QVERIFY2(underlineY > band.top() && underlineY <= band.bottom() + 1, qPrintable(QString::number(underlineY)));
    // tapVerse() may have scrolled the text. Back at the top, the highlighted verses 2 and 3 are
    // in view for the picture.
    item(QStringLiteral("verseFlow"))->setProperty("contentY", 0);

    // The highlight's blue is on screen: the text keeps its character formats.
    QImage image;
    const QColor blue = QColor::fromRgba(0xFFBAE1FF);
    // Grabs the window again until one pixel has exactly this colour, since a redraw may still be
    // pending at the first try. Looking at every second pixel both ways is enough for a painted
    // area. The picture that matched stays in image and is the one saved.
    QTRY_VERIFY([&] {
        image = m_window->grabWindow();
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                if (image.pixelColor(x, y) == blue)
                    return true;
            }
        }
        return false;
    }());
    const QString folder = QStringLiteral(ARTEFACTS_DIR);
    QDir().mkpath(folder);
    QVERIFY(image.save(folder + QStringLiteral("/reader-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
}

QTEST_MAIN(TestReaderScreen)
#include "tst_reader_screen.moc"
