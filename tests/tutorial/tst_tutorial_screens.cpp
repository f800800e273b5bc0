/*
 * Drives the tutorial offer through the rendered window: items are found by objectName, clicked at
 * their on-screen centre, and judged by what the pages, the settings and the launcher then hold.
 * `init` gives each test an emptied data folder, a new server and a new root; tests that need the
 * dashboard then call `openDashboard`. The launcher channel ends in a handler that records the URL
 * in `m_launched` and answers with `m_launchReply`. Downloads and dialog transitions end on later
 * turns of the event loop, so their results are polled; a fixed wait appears only before a check
 * that nothing happened.
 */
#include "../signin/SignInRoot.h"

#include "core/network/HttpClient.h"
#include "core/services/TutorialService.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/tutorial/presentation/OnboardingState.h"

#include <DevServer.h>

#include <QDir>
#include <QRegularExpression>

/// The onboarding dialog and the tutorials in the app's real root window
/// against the stand-in service: offered once per phone from the
/// dashboard, again from the help button, the PDF downloaded and paged
/// through in the viewer, the video handed to the system's player, and the
/// failures the user sees. Each state is kept as a picture.
class TestTutorialScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void offeredOncePerPhone_data();
    void offeredOncePerPhone();
    void progressLine_data();
    void progressLine();
    void dashboardOffersTheDialogOnce();
    void pdfTutorialPagesThrough_data();
    void pdfTutorialPagesThrough();
    void unreadablePdf();
    void videoGoesToTheSystemPlayer_data();
    void videoGoesToTheSystemPlayer();
    void unavailableTutorialKeepsTheDialog();
    void reopenedDialogOpensNoEarlierDownload();

private:
    // The dialog is not opened by this helper; the dashboard offers it by itself, so callers wait
    // for its "opened" first.
    void openDashboard(const QSize &size = QSize(1200, 800), bool dark = false);
    QObject *dialog() const;
    QQuickItem *firstPage() const;
    QQuickItem *inDialog(const QString &objectName) const;
    bool clickItem(QQuickItem *item) const;
    void shoot(const QString &name);

    // One folder for the whole run, emptied by `init` before each test.
    QTemporaryDir m_data;
    std::unique_ptr<DevServer> m_server;
    // Declared after `m_server`, so the root is also destroyed before the server when the test
    // object itself goes.
    std::unique_ptr<SignInRoot> m_root;
    // URLs handed to the launcher channel, in order; its size tells how often the app tried to
    // open something.
    QStringList m_launched;
    // Read when the call arrives, not when the handler is installed, so a test may replace it any
    // time before its click.
    ChannelReply m_launchReply;
};

void TestTutorialScreens::initTestCase()
{
    // Set before any root exists, so that downloads land in the temporary folder and not in the
    // user's own data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
}

void TestTutorialScreens::init()
{
    // Any warning, from QML too, fails the running test. The pattern is dropped when a test
    // function ends, so it has to be set again here for each one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // A tutorial downloaded by the previous test would spare the next one its download. The call
    // removes the folder itself as well, hence the `mkpath` after it.
    QDir(m_data.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_data.path()));
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    QVERIFY(m_server->listen() != 0);
    m_root = std::make_unique<SignInRoot>(0);
    OnboardingGate::setSuppressedForTesting(false);
    Clock::setSourceForTesting({});
    // Comes after `listen`, because the address the app is given is that of the server now
    // running.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    m_launched.clear();
    // The default is a launcher that reports the file as opened; only the video test sets another
    // reply.
    m_launchReply = ChannelReply::success(true);
    // Stands in for the platform side of the launcher: nothing is really opened, and the call gets
    // either the value or the error code and message of `m_launchReply`.
    m_root->engine->setMethodCallHandler(QStringLiteral("orvelia/url_launcher"),
                                         [this](const MethodCall &call, const MethodResult &result) {
        m_launched.append(call.arguments.toMap().value(QStringLiteral("url")).toString());
        if (m_launchReply.ok())
            result.success(m_launchReply.value);
        else
            result.error(m_launchReply.errorCode, m_launchReply.errorMessage);
    });
}

void TestTutorialScreens::cleanup()
{
    // The app goes first, so the server outlives whatever the window still has running against it.
    m_root.reset();
    m_server.reset();
}

// Starts with a session already made on the server, so no sign-in page is walked through. User 1
// must exist in the loaded data, as the result is dereferenced unchecked. A QVERIFY that fails in
// here leaves only this helper; the caller runs on to its own checks.
void TestTutorialScreens::openDashboard(const QSize &size, bool dark)
{
    // Maria, member, signed in in an earlier run.
    const DemoUser user = *m_server->store().userById(1);
    QVERIFY(m_root->openDashboard(m_server->store().createSession(1), user.name, user.phone, user.role, size, dark));
}

// Searches depth first, an item before its children and children in their order, so the first
// match is the first page made. Null while no page is shown or nothing is rendered yet, which lets
// callers poll it.
QQuickItem *TestTutorialScreens::firstPage() const
{
    // The pages are made by a repeater: they hang in the item tree only.
    std::function<QQuickItem *(QQuickItem *)> find = [&find](QQuickItem *item) -> QQuickItem * {
        if (item->objectName() == QLatin1String("tutorialPdfPage"))
            return item;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = find(child))
                return found;
        }
        return nullptr;
    };
    return m_root->currentPage() ? find(m_root->currentPage()) : nullptr;
}

// Looked up afresh on each call, because the dialog may not exist yet and another root is built
// for every test. Callers that poll test the pointer before reading a property.
QObject *TestTutorialScreens::dialog() const
{
    return m_root->window ? m_root->window->findChild<QObject *>(QStringLiteral("onboardingDialog")) : nullptr;
}

// Null when the dialog or the item is missing; `clickItem` takes that null and reports false.
QQuickItem *TestTutorialScreens::inDialog(const QString &objectName) const
{
    QObject *popup = dialog();
    return popup ? popup->findChild<QQuickItem *>(objectName) : nullptr;
}

// True means that the click was sent, not that it had an effect; callers check the effect
// themselves.
bool TestTutorialScreens::clickItem(QQuickItem *item) const
{
    // A mouse click goes to coordinates, so a hidden or disabled item would let it fall on
    // whatever lies there. Refusing turns that into a failure at the caller's QVERIFY.
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    // Scene coordinates are those of the window: an item of 100 x 40 at (200, 300) is clicked at
    // (250, 320).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_root->window.data(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

// Keeps what the window shows at this moment, replacing a picture of the same name. Nothing is
// compared with a reference; only a failure to save counts, so callers wait for the wanted state
// first.
void TestTutorialScreens::shoot(const QString &name)
{
    const QString folder = QStringLiteral(ARTEFACTS_DIR) + QStringLiteral("/tutorial");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(m_root->window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Each row lists phones in the order they arrive, whether each one gets the offer, and the keys
// left in the settings. The keys are written in sorted order because the test sorts what it finds.
void TestTutorialScreens::offeredOncePerPhone_data()
{
    QTest::addColumn<QVariantList>("phones");
    QTest::addColumn<QList<bool>>("shown");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("same phone again") << QVariantList { "6281200000001", "6281200000001" } << QList<bool> { true, false }
                                      << QStringList { "onboarding_seen_6281200000001" };
    // The third call repeats the first phone: a second phone in between does not make the first
    // one new again.
    QTest::newRow("another phone on this device")
            << QVariantList { "6281200000001", "6281200000002", "6281200000001" } << QList<bool> { true, true, false }
            << QStringList { "onboarding_seen_6281200000001", "onboarding_seen_6281200000002" };
    // An invalid value, a null and an empty text all count as one unknown phone, so only the first
    // of the three is offered the dialog.
    QTest::newRow("no phone known") << QVariantList { QVariant(), QVariant::fromValue(nullptr), QString() }
                                    << QList<bool> { true, false, false } << QStringList { "onboarding_seen_anon" };
}

void TestTutorialScreens::offeredOncePerPhone()
{
    QFETCH(QVariantList, phones);
    QFETCH(QList<bool>, shown);
    QFETCH(QStringList, keys);

    for (qsizetype i = 0; i < phones.size(); ++i) {
        // A new gate each round holds no memory of its own, so an earlier offer can only be known
        // from the settings.
        OnboardingGate gate;
        bool offered = false;
        connect(&gate, &OnboardingGate::showRequested, this, [&offered] { offered = true; });
        gate.showIfFirstTime(phones.at(i));
        // No event loop runs between the call and this check: the gate has to emit within
        // `showIfFirstTime`.
        QCOMPARE(offered, shown.at(i));
    }
    QSettings settings;
    // Other keys may be in the settings, and `allKeys` promises no useful order, hence the filter
    // and the sort.
    QStringList stored = settings.allKeys().filter(QStringLiteral("onboarding_seen_"));
    stored.sort();
    QCOMPARE(stored, keys);
    for (const QString &key : keys)
        QCOMPARE(settings.value(key).toBool(), true);
}

void TestTutorialScreens::progressLine_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("line");

    QTest::newRow("start") << 0.0 << "Mengunduh 0%";
    // 0.125 is exact in binary, so the share is truly 12.5 percent and shows the rounding: 13,
    // where cutting off would give 12.
    QTest::newRow("a half rounds up") << 0.125 << "Mengunduh 13%";
    // 12.49 percent stays at 12, so the line is rounded to the nearest and not always up.
    QTest::newRow("just under a half") << 0.1249 << "Mengunduh 12%";
    QTest::newRow("whole") << 1.0 << "Mengunduh 100%";
}

void TestTutorialScreens::progressLine()
{
    QFETCH(double, share);
    QFETCH(QString, line);
    QCOMPARE(OnboardingOptionState::progressLine(share), line);
}

// Follows the offer through its life: shown by itself, put off, not shown by a second dashboard,
// and still there on request.
void TestTutorialScreens::dashboardOffersTheDialogOnce()
{
    openDashboard();
    QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
    // The key is stored as soon as the dialog is shown. The user has not answered yet, so leaving
    // without a choice uses up the offer too.
    QCOMPARE(QSettings().value(QStringLiteral("onboarding_seen_6281200000001")).toBool(), true);
    shoot(QStringLiteral("onboarding-light-wide"));

    QVERIFY(clickItem(inDialog(QStringLiteral("onboardingLater"))));
    QTRY_VERIFY(!dialog()->property("visible").toBool());

    // Back on the dashboard: not offered again ...
    AppNavigator *navigator = m_root->scope->get<AppNavigator>();
    // Builds the dashboard anew, which gives it a second occasion to make the offer.
    navigator->replaceAll(AppNavigator::pageUrl(QStringLiteral("features/daily_reading/presentation/DashboardScreen.qml")));
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen")));
    // Once the phone is on the page the dashboard knows who is signed in, so an offer that depends
    // on the phone could be made from here on. The short wait after it gives such an offer time to
    // appear.
    QTRY_COMPARE(m_root->item(QStringLiteral("dashboardUserPhone"))->property("text").toString(),
                 QStringLiteral("6281200000001"));
    QTest::qWait(50);
    QVERIFY(!dialog()->property("visible").toBool());

    // ... but the help button shows it whenever asked, from the keyboard too.
    m_root->item(QStringLiteral("helpButton"))->forceActiveFocus(Qt::TabFocusReason);
    // Space presses the button that has the focus, so the help button must be reachable without a
    // mouse.
    QTest::keyClick(m_root->window.data(), Qt::Key_Space);
    QTRY_VERIFY(dialog()->property("opened").toBool());
    QTest::keyClick(m_root->window.data(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog()->property("visible").toBool());
}

// The row names also become part of the picture names, so they must be fit for file names.
void TestTutorialScreens::pdfTutorialPagesThrough_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");

    QTest::newRow("light-wide") << QSize(1200, 800) << false;
    QTest::newRow("dark-compact") << QSize(420, 820) << true;
}

void TestTutorialScreens::pdfTutorialPagesThrough()
{
    QFETCH(QSize, size);
    QFETCH(bool, dark);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());

    openDashboard(size, dark);
    QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
    shoot(QStringLiteral("onboarding-") + tag);
    QVERIFY(clickItem(inDialog(QStringLiteral("onboardingPdfOption"))));

    // The viewer opens only after the PDF has come down from the server, hence the longer limit.
    QVERIFY(m_root->waitForPage(QStringLiteral("tutorialPdfScreen"), 10000));
    // The dialog closed before the viewer opened.
    QTRY_VERIFY(!dialog()->property("visible").toBool());
    // The viewer must be given the cached copy on the device, not an address on the server.
    const QString file = TutorialService::localFile(TutorialType::Pdf);
    QCOMPARE(m_root->currentPage()->property("file").toString(), file);
    QTRY_COMPARE(m_root->item(QStringLiteral("tutorialPdfCounter"))->property("text").toString(), QStringLiteral("1 / 6"));
    // On page 1 of 6 there is nothing before, so only "next" may be enabled; on the last page it
    // is the other way round.
    QVERIFY(!m_root->item(QStringLiteral("tutorialPdfPrevious"))->isEnabled());
    QVERIFY(m_root->item(QStringLiteral("tutorialPdfNext"))->isEnabled());
    // A page item can exist before it is laid out; waiting for a width keeps an empty viewer out
    // of the picture.
    QTRY_VERIFY(firstPage() && firstPage()->width() > 0);
    shoot(QStringLiteral("pdf-first-") + tag);

    // Five clicks, from page 2 to page 6. Each waits for the counter, so a click that is lost or
    // counted twice fails at its own page.
    for (int page = 2; page <= 6; ++page) {
        QVERIFY(m_root->click(QStringLiteral("tutorialPdfNext")));
        QTRY_COMPARE(m_root->item(QStringLiteral("tutorialPdfCounter"))->property("text").toString(),
                     QStringLiteral("%1 / 6").arg(page));
    }
    QTRY_VERIFY(!m_root->item(QStringLiteral("tutorialPdfNext"))->isEnabled());
    QVERIFY(m_root->item(QStringLiteral("tutorialPdfPrevious"))->isEnabled());
    shoot(QStringLiteral("pdf-last-") + tag);

    // Back one page with the button and one with the keyboard.
    QVERIFY(m_root->click(QStringLiteral("tutorialPdfPrevious")));
    QTRY_COMPARE(m_root->item(QStringLiteral("tutorialPdfCounter"))->property("text").toString(), QStringLiteral("5 / 6"));
    // The key goes to the item with the focus, which after the click may be a button, so the page
    // takes it back first.
    m_root->currentPage()->forceActiveFocus();
    QTest::keyClick(m_root->window.data(), Qt::Key_Left);
    QTRY_COMPARE(m_root->item(QStringLiteral("tutorialPdfCounter"))->property("text").toString(), QStringLiteral("4 / 6"));

    // Closing returns to the dashboard, not to the dialog.
    QVERIFY(m_root->click(QStringLiteral("tutorialPdfClose")));
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen")));
    QTRY_VERIFY(!dialog()->property("visible").toBool());
}

// Opens the viewer directly on a damaged file, without service or download, to see the viewer's
// own failure state.
void TestTutorialScreens::unreadablePdf()
{
    openDashboard(QSize(900, 700), true);
    QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
    // The offer comes up by itself and would lie over the viewer in the picture and in the way of
    // the clicks.
    QMetaObject::invokeMethod(dialog(), "close");
    const QString broken = m_data.filePath(QStringLiteral("broken.pdf"));
    {
        // The inner block closes the file, so its bytes are on disk before the viewer reads it.
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The PDF signature is there but no document follows, so a look at the first bytes alone
        // would not find the fault.
        file.write("%PDF-1.4 this is not a whole document");
    }
    AppNavigator *navigator = m_root->scope->get<AppNavigator>();
    navigator->push(AppNavigator::pageUrl(QStringLiteral("features/tutorial/presentation/TutorialPdfScreen.qml")),
                    { { QStringLiteral("file"), broken } });
    QVERIFY(m_root->waitForPage(QStringLiteral("tutorialPdfScreen")));
    QTRY_VERIFY(m_root->item(QStringLiteral("tutorialPdfError"))->isVisible());
    QCOMPARE(m_root->item(QStringLiteral("tutorialPdfError"))->property("text").toString(),
             QStringLiteral("PDF tidak bisa dibuka."));
    // No page count is known, so the counter is empty instead of showing something like "0 / 0".
    QCOMPARE(m_root->item(QStringLiteral("tutorialPdfCounter"))->property("text").toString(), QString());
    QVERIFY(!m_root->item(QStringLiteral("tutorialPdfPrevious"))->isEnabled());
    QVERIFY(!m_root->item(QStringLiteral("tutorialPdfNext"))->isEnabled());
    QVERIFY(!m_root->item(QStringLiteral("tutorialPdfLoading"))->isVisible());
    shoot(QStringLiteral("pdf-broken-dark"));
    QVERIFY(m_root->click(QStringLiteral("tutorialPdfClose")));
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen")));
}

// `opens` is the launcher's own answer, `fails` an error in place of an answer; with `fails` set,
// `opens` is not used for the reply.
void TestTutorialScreens::videoGoesToTheSystemPlayer_data()
{
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("fails");

    QTest::newRow("opened") << true << false;
    QTest::newRow("nothing opened it") << false << false;
    QTest::newRow("launcher failed") << false << true;
}

void TestTutorialScreens::videoGoesToTheSystemPlayer()
{
    QFETCH(bool, opens);
    QFETCH(bool, fails);
    m_launchReply = fails ? ChannelReply::error(QStringLiteral("no-handler"), QStringLiteral("tidak ada pemutar"))
                          : ChannelReply::success(opens);

    openDashboard();
    QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
    // The debug line is required, not just tolerated: the test fails if the announced message
    // never comes.
    if (fails)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^openTutorialFile: gagal membuka .*video\\.mp4: ")));
    QVERIFY(clickItem(inDialog(QStringLiteral("onboardingVideoOption"))));
    QTRY_COMPARE(m_launched.size(), 1);
    // The launcher gets a file URL, not a bare path, and exactly once.
    QCOMPARE(m_launched.first(), QUrl::fromLocalFile(TutorialService::localFile(TutorialType::Video)).toString());
    QFile video(TutorialService::localFile(TutorialType::Video));
    QVERIFY(video.open(QIODevice::ReadOnly));
    // An MP4 file starts with a four-byte size and then the type "ftyp", so bytes 4 to 7 show that
    // a real video was stored and not an error body.
    QCOMPARE(video.read(8).mid(4), QByteArray("ftyp"));
    QTRY_VERIFY(!dialog()->property("visible").toBool());
    // An opened video stays silent. A launcher that answers false and one that fails both give the
    // same message, and the dialog closes in all three cases.
    if (opens) {
        QTest::qWait(50);
        QVERIFY(!m_root->snackBars()->showing());
    } else {
        QTRY_COMPARE(m_root->snackBars()->text(), QString::fromUtf8(OnboardingOptionState::cannotOpenText));
    }
    QCOMPARE(m_root->currentName(), QStringLiteral("dashboardScreen"));
}

void TestTutorialScreens::unavailableTutorialKeepsTheDialog()
{
    // The stand-in takes the PDF out of its manifest, and nothing is on the device.
    const HttpClient control;
    // Done before the dashboard opens, so the app never sees a manifest that lists the PDF.
    const HttpResult withdrawn = QCoro::waitFor(control.deleteResource(m_server->baseUrl().toString() + "/dev/tutorials/pdf"));
    QVERIFY(withdrawn.isReply() && withdrawn.reply().status == 200);

    openDashboard(QSize(420, 820), false);
    QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
    QVERIFY(clickItem(inDialog(QStringLiteral("onboardingPdfOption"))));
    QTRY_COMPARE(m_root->snackBars()->text(), QString::fromUtf8(OnboardingOptionState::unavailableText));
    // Unlike the video that no player opens, a tutorial that cannot be had leaves the dialog up,
    // so the user can choose again.
    QVERIFY(dialog()->property("opened").toBool());
    QTRY_VERIFY(!inDialog(QStringLiteral("onboardingOptionSpinner"))->isVisible());
    shoot(QStringLiteral("onboarding-unavailable-compact"));
    QCOMPARE(m_root->currentName(), QStringLiteral("dashboardScreen"));
}

// The dialog is closed while the video comes down and opened again before it
// is there: the earlier choice opens nothing.
void TestTutorialScreens::reopenedDialogOpensNoEarlierDownload()
{
    openDashboard();
    QTRY_VERIFY(dialog() && dialog()->property("opened").toBool());
    bool reopened = false;
    // Runs while the server holds the video request, which places the closing and reopening in the
    // middle of the download. Returning nothing leaves the reply to the server.
    m_server->setReplyOverride([&](const ApiRequest &request) -> std::optional<ApiReply> {
        if (reopened || request.path != QLatin1String("/tutorials/video/file"))
            return std::nullopt;
        // Set before the waits below, because they run the event loop and another request could
        // enter this handler meanwhile.
        reopened = true;
        QMetaObject::invokeMethod(dialog(), "close");
        // The dialog must be fully gone before it is opened again, or it would count as one
        // showing and not two.
        QTest::qWaitFor([&] { return !dialog()->property("visible").toBool(); });
        QMetaObject::invokeMethod(dialog(), "open");
        QTest::qWaitFor([&] { return dialog()->property("opened").toBool(); });
        return std::nullopt;
    });
    QVERIFY(clickItem(inDialog(QStringLiteral("onboardingVideoOption"))));
    QTRY_VERIFY(reopened);
    // The earlier download is not thrown away: the file still reaches the cache, only the opening
    // is dropped.
    QTRY_VERIFY(QFile::exists(TutorialService::localFile(TutorialType::Video)));
    // A short turn for anything that would still open it.
    QTest::qWait(100);
    QVERIFY(m_launched.isEmpty());
    QVERIFY(dialog()->property("opened").toBool());
    QCOMPARE(m_root->currentName(), QStringLiteral("dashboardScreen"));

    // Chosen in the dialog now shown, it opens.
    QVERIFY(clickItem(inDialog(QStringLiteral("onboardingVideoOption"))));
    // Exactly one launch in all, so the dropped choice did not come through late either.
    QTRY_COMPARE(m_launched.size(), 1);
}

QTEST_MAIN(TestTutorialScreens)
#include "tst_tutorial_screens.moc"
