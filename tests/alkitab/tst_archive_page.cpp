/*
 * Loads the real root QML window against the fixture's server and drives it with mouse clicks, so
 * navigation, layout and network calls are tested together. Each test gets a fresh fixture with
 * one stored note, and openNotes brings the window to the notes tab before anything is clicked.
 * Results are read from three places: the navigator's current page, the server's store and request
 * list, and the recorded snack-bar messages.
 */
#include "ArchiveFixture.h"

#include "features/auth/presentation/screens/SplashScreenState.h"
#include "features/tutorial/presentation/OnboardingState.h"

#include <QuickItems.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

/// The archive page in the app's real root window: the notes tab with its
/// editor pushed as a page on a narrow window and embedded on a wide one.
class TestArchivePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void narrowWindowPushesTheEditor();
    void wideWindowEmbedsTheEditor();

private:
    bool openNotes(const QSize &size);
    QQuickItem *page() const;
    QQuickItem *find(const QString &name) const { return findQuickItem(page(), name, true); }
    bool click(QQuickItem *item);
    int archiveLoads() const { return int(m_app->requestsTo(QStringLiteral("GET /user/archives")).size()); }

    std::unique_ptr<ArchiveFixture> m_app;
    // Turns null by itself when the window is destroyed, so page() and click() find no window
    // instead of a dangling one.
    QPointer<QQuickWindow> m_window;
    int m_psalms = 0;
};

void TestArchivePage::initTestCase()
{
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, hence
    // once, ahead of all tests.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    SplashScreenState::setMinimumDisplayForTesting(0);
    // No onboarding dialog over the dashboard these pages open from.
    OnboardingGate::setSuppressedForTesting(true);
}

void TestArchivePage::init()
{
    // The token and a current activity time are both in storage before openNotes creates the app,
    // so its start finds them there.
    m_app = std::make_unique<ArchiveFixture>();
    m_app->storage->setEntry(QLatin1String(AuthTokenStorage::keyLastActivityTime),
                             AuthTokenStorage::formatActivityTime(QDateTime::currentDateTime()));
    m_psalms = m_app->bookId(QStringLiteral("Psalms"));
    ArchiveStore::Note note;
    note.bookId = m_psalms;
    note.chapter = 23;
    note.verses = { 1 };
    note.reference = QStringLiteral("Mzm 23:1");
    note.title = QStringLiteral("Gembala");
    note.content = QStringLiteral("Tuhan menuntun.");
    // Written straight into the server's store, which sends no request, so archiveLoads() still
    // starts at 0.
    m_app->server->archives().saveNote(1, note);
}

void TestArchivePage::cleanup()
{
    m_app.reset(); // the engine takes the window with it
}

// Looks the navigator up again on each call and gives null while the window or navigator is
// absent, so wait conditions can poll it from the start.
QQuickItem *TestArchivePage::page() const
{
    QObject *navigator = m_window ? m_window->findChild<QObject *>(QStringLiteral("appNavigator")) : nullptr;
    return navigator ? navigator->property("currentItem").value<QQuickItem *>() : nullptr;
}

bool TestArchivePage::click(QQuickItem *item)
{
    // Pages that are still sliding in are not clicked.
    QObject *navigator = m_window ? m_window->findChild<QObject *>(QStringLiteral("appNavigator")) : nullptr;
    // A null item gives false, so click(find(...)) fails its QVERIFY when the name isn't found.
    if (!item || !navigator || !QTest::qWaitFor([&] { return !navigator->property("busy").toBool(); }, 5000))
        return false;
    // The centre is mapped to window coordinates: an unscaled 100 by 40 item at (16, 200) is
    // clicked at (66, 220).
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

// Returns true only when the notes tab is ready to be clicked; each stage waits for the one before
// and gives up with false.
bool TestArchivePage::openNotes(const QSize &size)
{
    QQmlEngine *qml = m_app->engine->qmlEngine();
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(qml, QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
    m_window = qobject_cast<QQuickWindow *>(component.create());
    if (!m_window)
        return false;
    m_app->engine->setView(m_window);
    m_window->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return false;
    // The archive is pushed on top of the dashboard, so the app's own start must have arrived
    // there first.
    if (!QTest::qWaitFor([&] { return page() && page()->objectName() == QLatin1String("dashboardScreen"); }, 20000))
        return false;
    AppNavigator *navigator = m_app->scope->get<AppNavigator>();
    navigator->push(AppNavigator::pageUrl(QStringLiteral("features/alkitab/presentation/screens/ArchiveScreen.qml")));
    if (!QTest::qWaitFor([&] { return page() && page()->objectName() == QLatin1String("archiveScreen"); }, 5000))
        return false;
    page()->findChild<QQuickItem *>(QStringLiteral("archiveTabs"))->setProperty("currentIndex", 1);
    // Loaded, and the notes tab has finished sliding in (its cards stand 16 from the left).
    return QTest::qWaitFor(
            [&] {
                QQuickItem *card = find(QStringLiteral("noteCard0"));
                // Exactly one load is required, which gives the tests a known count to compare
                // later reloads with.
                return card && archiveLoads() == 1 && !m_app->scope->get<ArchiveNotifier>()->isLoading()
                    && qFuzzyCompare(card->mapToScene(QPointF(0, 0)).x(), 16.0);
            },
            ArchiveFixture::waitMs);
}

void TestArchivePage::narrowWindowPushesTheEditor()
{
    QVERIFY(openNotes(QSize(500, 800)));
    // Kept to tell the same page instance from a new one: closing the editor must lead back to
    // this very item.
    QQuickItem *archive = page();

    // "Batal" closes the pushed editor without a reload.
    QVERIFY(click(find(QStringLiteral("noteCard0"))));
    QTRY_VERIFY(page() != archive && find(QStringLiteral("noteCancelButton")));
    QTRY_VERIFY(find(QStringLiteral("noteQuoteText")));
    QVERIFY(click(find(QStringLiteral("noteCancelButton"))));
    QTRY_COMPARE(page(), archive);
    // Lets events that are already queued run before the loads are counted.
    QTest::qWait(0);
    QCOMPARE(archiveLoads(), 1);

    // A save closes it with true: the archive reloads.
    QVERIFY(click(find(QStringLiteral("noteCard0"))));
    QTRY_VERIFY(page() != archive && find(QStringLiteral("noteSaveButton")));
    QVERIFY(click(find(QStringLiteral("noteSaveButton"))));
    QTRY_COMPARE_WITH_TIMEOUT(page(), archive, ArchiveFixture::waitMs);
    // One load from opening the page plus one from the save.
    QTRY_COMPARE_WITH_TIMEOUT(archiveLoads(), 2, ArchiveFixture::waitMs);
    QVERIFY(m_app->messages.contains(QStringLiteral("Catatan berhasil disimpan.")));
}

void TestArchivePage::wideWindowEmbedsTheEditor()
{
    QVERIFY(openNotes(QSize(1200, 800)));
    QQuickItem *archive = page();
    QVERIFY(click(find(QStringLiteral("noteCard0"))));
    QTRY_VERIFY(find(QStringLiteral("noteDeleteButton")));
    // The editor's button was found while the archive is still the current page, so the editor
    // sits inside it and nothing was pushed.
    QCOMPARE(page(), archive);
    QVERIFY(find(QStringLiteral("noteCard0"))->property("marked").toBool());
    // Embedded: no way out of the pane.
    QVERIFY(!find(QStringLiteral("noteCancelButton")));

    QVERIFY(click(find(QStringLiteral("noteDeleteButton"))));
    // The confirmation stands over the whole window.
    QTRY_VERIFY(findQuickItem(m_window->contentItem(), QStringLiteral("confirmDelete"), true));
    // click() waits for the navigator only, so the dialog's fade-in has to be waited for here.
    QTRY_VERIFY(findQuickItem(m_window->contentItem(), QStringLiteral("confirmDelete"), true)->opacity() == 1);
    QVERIFY(click(findQuickItem(m_window->contentItem(), QStringLiteral("confirmDelete"), true)));
    // The store is checked first, then the card, so the deletion is known to have reached the
    // server and the page.
    QTRY_VERIFY_WITH_TIMEOUT(m_app->server->archives().notes(1).isEmpty(), ArchiveFixture::waitMs);
    QTRY_VERIFY(!find(QStringLiteral("noteCard0")));
    QCOMPARE(page(), archive);
    // With its note gone, the embedded editor must go too, while the page stays.
    QTRY_VERIFY(!find(QStringLiteral("noteDeleteButton")));
    QVERIFY(m_app->messages.contains(QStringLiteral("Catatan berhasil dihapus.")));
}

// Supplies main() with an application object; the moc include below is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestArchivePage)
#include "tst_archive_page.moc"
