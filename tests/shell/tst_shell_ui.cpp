/*
 * Clicks and types in real windows of the navigation shell, then compares what the items show,
 * where they stand and what reached the server, the store and the settings. showScaffold() wraps a
 * piece of QML in the scaffold alone, while showRoot() loads a root with the page navigator and
 * puts one page into it. Both rely on the engine, scope and store built by restartScope(), which a
 * test may call again to play a new start of the app while settings and server live on. Stored
 * entries and supplied start values go in before the window is shown. QML warnings fail the
 * running test, except for a pattern the test has announced.
 */
#include "InMemorySecureStorage.h"
#include "LoopbackServer.h"
#include "StallingServer.h"

#include "core/config/AppEnv.h"
#include "core/layout/NavRailExpandedNotifier.h"
#include "core/network/ApiClientProvider.h"
#include "core/network/HttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/services/AppVersionService.h"
#include "core/theme/AppTheme.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppScope.h"
#include "core/widgets/AppSessionActions.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/auth/presentation/providers/CurrentUserRole.h"

#include <Engine.h>

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QuickItems.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

namespace {

/// The shown item of that name, else a hidden one (the rail stays in the
/// tree while the sidebar shows, and so do pages under the current one).
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    // The search for a visible item comes first, so a hidden rail or a covered page does not win
    // over the one in use. The result can still be hidden, so tests that need a visible item check
    // isVisible() themselves.
    QQuickItem* shown = findQuickItem(root, name, true);
    return shown ? shown : findQuickItem(root, name, false);
}

/// The visible items whose object name starts with `prefix`, in tree order.
void collect(QQuickItem* root, const QString& prefix, QList<QQuickItem*>& found)
{
    // A lookup that found nothing can be passed in and gives an empty list.
    if (!root)
        return;
    // isVisible() is the effective state: below a hidden parent it is false for the children as
    // well, so a hidden rail adds no names.
    if (root->objectName().startsWith(prefix) && root->isVisible())
        found.append(root);
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children)
        collect(child, prefix, found);
}

// Cuts the prefix off each name, so "railDestination:/groups" gives "/groups". As the items come
// in tree order, comparing the result with a list of paths checks the order of the buttons too.
QStringList namesAfter(QQuickItem* root, const QString& prefix)
{
    QList<QQuickItem*> items;
    collect(root, prefix, items);
    QStringList names;
    for (QQuickItem* item : items)
        names.append(item->objectName().mid(prefix.size()));
    return names;
}

// Maps the item's own rectangle, from 0,0 to its size, into the scene. Edges of items with
// different parents can then be compared with each other and with the window's size.
QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void click(QQuickItem* item)
{
    // Positioners place new delegates at the next polish; click where the user sees them.
    QVERIFY(QQuickTest::qWaitForPolish(item->window()));
    // The click is sent to the window at the item's centre, not to the item. Something lying on
    // top would receive it, as with a real mouse.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
}

// The keys go to the window, which hands them to the item with active focus, so a field needs the
// focus first. Use Latin-1 text: toLatin1() turns other characters into 0.
void typeText(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The number has to be taken before close(), since a closed server reports port 0. What
    // remains is an address at which a connection is refused.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

/// "{server}" stands for the loopback server's address.
const char* signInReply = R"({"meta":{"status":200},"data":{"token":"tok-9","must_change_password":false,
    "user":{"id":9,"name":"Maria Simanjuntak","phone":"6281200000009","role":"admin",
    "profile_picture":"{server}/u/9.png"}}})";

/// A small square picture, a diagonal blend from teal to gold.
QByteArray pngPicture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // x + y runs from 0 to 63 + 63 = 126, so t goes from 0 to 1. Red then rises from 0.10
            // to 0.83 and green from 0.45 to 0.69, while blue falls from 0.55 to 0.22.
            const double t = (x + y) / 126.0;
            image.setPixelColor(x, y, QColor::fromRgbF(0.10 + 0.73 * t, 0.45 + 0.24 * t, 0.55 - 0.33 * t));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name from which Qt could tell it.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

/// The navigation shell as the user meets it, offscreen: the frame switching
/// from drawer to rail and sidebar around a body that keeps its state, the
/// destinations of each role, the remembered rail, the drawer's user, the
/// sign-out (also with the server down) and the privacy page.
class TestShellUi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void typedTextSurvivesCompactToMedium();
    void railOffersTheRolesDestinations_data();
    void railOffersTheRolesDestinations();
    void railStateSurvivesARestart();
    void floatingButtonStandsWhereAsked_data();
    void floatingButtonStandsWhereAsked();
    void drawerShowsTheUser_data();
    void drawerShowsTheUser();
    void drawerShowsTheLastSignIn();
    void choosingADestinationReplacesThePage();
    void signOutLandsOnLogin_data();
    void signOutLandsOnLogin();
    void privacyPolicyOpensTheWebPage();
    void destinationPagesFrameThemselves();
    void screenshots();

private:
    QQuickWindow* showScaffold(const QByteArray& body, QSize size);
    QQuickWindow* showRoot(QSize size, const QString& page);
    void restartScope();
    QQuickItem* item(const QString& name) const
    {
        return findItem(m_window ? m_window->contentItem() : nullptr, name);
    }
    // Asks the navigator for its page instead of searching the tree, where covered pages remain.
    // Gives null when there is no window or no navigator.
    QQuickItem* currentPage() const;
    void signIn();

    QTemporaryDir m_preferences;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_store;
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<QObject> m_root;
    // The same object as m_root, seen as a window. m_root owns it, and this pointer turns null
    // once the root is deleted.
    QPointer<QQuickWindow> m_window;
    // One entry for each launch request: the method name, a blank and the address, as the handler
    // in restartScope() puts them together.
    QStringList m_launched;
    // The answer given to a launch request. It is read when the call comes in, so a test can
    // change it midway.
    bool m_launcherAccepts = true;
    /// A QML warning the running test expects (a picture that fails to load).
    QRegularExpression m_expectedWarning;
};

void TestShellUi::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    // QSettings objects made without arguments take their place from these two names, so they are
    // set before the first one is created.
    QCoreApplication::setApplicationName(QStringLiteral("tst_shell_ui"));
    // Each test process files its preferences apart: the suites run in parallel.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Fixed version data, which the drawer tests expect as "Orvelia v1.4.0 (22)". The lambda is a
    // coroutine and captures nothing, so no captured value can be gone when it runs.
    AppVersionService::setPackageInfoSourceForTesting([]() -> QCoro::Task<PackageInfo> {
        co_return PackageInfo { QStringLiteral("1.4.0"), QStringLiteral("22") };
    });
}

void TestShellUi::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Cleared here and not in restartScope(), because the test of the remembered rail needs the
    // settings to survive a restart within one test.
    QSettings().clear();
    m_server = std::make_unique<LoopbackServer>();
    // The API address ends in /api/v1. Replies are therefore registered with that prefix, while
    // clients ask for short paths such as "/groups".
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1/api/v1\nWEB_BASE_URL=https://orvelia.test")
                             .arg(m_server->baseUrl().toString()));
    m_server->on(
        "POST", QStringLiteral("/api/v1/devices/logout"), 200, QJsonObject { { "meta", QJsonObject {} } });
    m_server->on(
        "POST", QStringLiteral("/api/v1/auth/logout"), 200, QJsonObject { { "meta", QJsonObject {} } });
    m_server->on(
        "POST", QStringLiteral("/api/v1/devices/heartbeat"), 200, QJsonObject { { "meta", QJsonObject {} } });
    // Registered without the API prefix, because a picture is stored and loaded by its full
    // address.
    m_server->on("GET", QStringLiteral("/u/9.png"), 200, pngPicture(), { { "Content-Type", "image/png" } });
    // The group list, a page these tests show, loads the user's groups.
    m_server->on("GET", QStringLiteral("/api/v1/groups"), 200, QJsonObject { { "data", QJsonArray {} } });
    // signOutLandsOnLogin() waits for this request before it takes the server away.
    m_server->on("GET", QStringLiteral("/api/v1/user"), 200, QJsonObject { { "id", 9 } });
    // The test object is shared by all tests and rows, so what one of them changed has to be put
    // back.
    m_expectedWarning = QRegularExpression();
    m_launched.clear();
    m_launcherAccepts = true;
    restartScope();
}

void TestShellUi::restartScope()
{
    // The root goes before the engine, since its items were made by the QML engine and must not
    // outlive it.
    m_root.reset();
    m_engine.reset(); // the window and the QML engine first
    m_scope.reset();
    m_store.reset();

    // All old objects are gone before the first new one is made, so two scopes never exist side by
    // side.
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_store = std::make_unique<InMemorySecureStorage>(m_engine.get());
    // Records each launch and answers at once, so no browser opens. The handler is registered with
    // the engine, and each new engine therefore needs it again.
    m_engine->setMethodCallHandler(
        QStringLiteral("orvelia/url_launcher"), [this](const MethodCall& call, const MethodResult& result) {
            m_launched.append(
                call.method + QLatin1Char(' ') + call.arguments.toMap().value("url").toString());
            result.success(m_launcherAccepts);
        });
    // Without running theme animations, colours settle at once and can be compared soon after a
    // change.
    m_scope->get<AppTheme>()->setAnimationDuration(0);
    m_engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    // Turns warnings of the QML engine into failures. QFAIL leaves just the lambda, but the
    // failure is recorded for the running test.
    connect(m_engine->qmlEngine(), &QQmlEngine::warnings, this, [this](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings) {
            // The empty pattern is tested by itself because an empty regular expression matches
            // every text; without this check no warning would ever fail a test.
            if (m_expectedWarning.pattern().isEmpty()
                || !m_expectedWarning.match(warning.toString()).hasMatch())
                QFAIL(qPrintable(warning.toString()));
        }
    });
}

void TestShellUi::cleanup()
{
    HttpClient::setTimeoutScaleForTesting(1.0);
    // A running sign-out still needs the scope, the store and the server, so nothing is torn down
    // before it reports its end.
    if (m_scope)
        QTRY_VERIFY_WITH_TIMEOUT(!m_scope->get<AppSessionActions>()->signingOut(), 15000);
    m_root.reset();
    m_engine.reset();
    m_scope.reset();
    m_store.reset();
    // The server goes after the engine and the scope, so it is there for as long as they may send
    // requests.
    m_server.reset();
    AppEnv::reset();
}

// The body is pasted between the scaffold's braces, so it can set properties as well as add child
// items. Gives null when the QML does not compile, when its root is not a window or when the
// window is not exposed; callers catch that with QVERIFY.
QQuickWindow* TestShellUi::showScaffold(const QByteArray& body, QSize size)
{
    QQmlComponent component(m_engine->qmlEngine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Orvelia\nApplicationWindow {\n"
                      "AdaptiveScaffold {\nobjectName: \"scaffold\"\nanchors.fill: parent\n"
            + body + "\n}\n}",
        QUrl(QStringLiteral("qrc:/tst/Inline.qml")));
    m_root.reset(component.create());
    m_window = qobject_cast<QQuickWindow*>(m_root.get());
    if (!m_window) {
        // A null result alone would not tell what is wrong with the QML, so the component's errors
        // are printed first. As a warning, the text also fails the test.
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_window->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    return m_window;
}

// Fails with null like showScaffold(), and also when no page is current at the end. The page is
// given as a full address, which is why callers run theirs through pageUrl().
QQuickWindow* TestShellUi::showRoot(QSize size, const QString& page)
{
    QQmlComponent component(m_engine->qmlEngine(), QUrl(QStringLiteral("qrc:/tst/ShellRoot.qml")));
    m_root.reset(component.create());
    m_window = qobject_cast<QQuickWindow*>(m_root.get());
    if (!m_window) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    m_window->resize(size);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    // Needs the navigator that the root has just built. Replacing the whole stack makes the
    // requested page the only one, so tests start at depth 1.
    m_scope->get<AppNavigator>()->replaceAll(QUrl(page));
    if (!currentPage())
        return nullptr;
    return m_window;
}

QQuickItem* TestShellUi::currentPage() const
{
    QQuickItem* navigator = item(QStringLiteral("appNavigator"));
    return navigator ? navigator->property("currentItem").value<QQuickItem*>() : nullptr;
}

// Signs in through the real login call, so the user reaches the notifier's state as well as the
// store. Writing the entries by hand would fill the store alone.
void TestShellUi::signIn()
{
    // Registered here because the reply carries the server's own address, which is known only at
    // run time. The text is copied first, so the template keeps its placeholder.
    m_server->on("POST", QStringLiteral("/api/v1/auth/login"), 200,
        QByteArray(signInReply).replace("{server}", m_server->baseUrl().toString().toUtf8()));
    QVERIFY(QCoro::waitFor(
        m_scope->get<AuthNotifier>()->login(QStringLiteral("6281200000009"), QStringLiteral("rahasia"))));
    QCOMPARE(m_store->entry(QStringLiteral("auth_token")), QStringLiteral("tok-9"));
}

void TestShellUi::typedTextSurvivesCompactToMedium()
{
    // 599 is one below the limit of 600, so the test starts in the drawer layout.
    QVERIFY(showScaffold(R"(
        currentRoute: "/groups"
        title: "Grup OVL"
        TextField { objectName: "field"; width: parent.width; Accessible.name: "Cari" })",
        QSize(599, 700)));
    QQuickItem* field = item(QStringLiteral("field"));
    QVERIFY(item(QStringLiteral("drawerButton"))->isVisible());
    QVERIFY(!item(QStringLiteral("navigationRail"))->isVisible());
    // Without a navigation column the body begins at the window's left edge.
    QCOMPARE(sceneRect(item(QStringLiteral("adaptiveBody"))).left(), 0.0);
    field->forceActiveFocus();
    typeText(m_window, QStringLiteral("Efrata"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("Efrata"));

    // One pixel more crosses the limit. The scaffold must then rearrange itself around the body
    // without building the body anew.
    m_window->resize(600, 700);
    QTRY_VERIFY(item(QStringLiteral("navigationRail"))->isVisible());
    QVERIFY(!item(QStringLiteral("drawerButton"))->isVisible());
    // The same field, moved beside the rail and its divider, text and focus kept.
    QCOMPARE(item(QStringLiteral("field")), field);
    // 80 for the rail plus 1 for the divider.
    QCOMPARE(sceneRect(item(QStringLiteral("adaptiveBody"))).left(), 81.0);
    QCOMPARE(field->property("text").toString(), QStringLiteral("Efrata"));
    QVERIFY(field->hasActiveFocus());
    // Typed without another click: the keys must still arrive at the field, with the cursor after
    // the earlier text.
    typeText(m_window, QStringLiteral(" 2"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("Efrata 2"));

    // And back: the drawer takes over, the body keeps its content.
    m_window->resize(599, 700);
    QTRY_VERIFY(item(QStringLiteral("drawerButton"))->isVisible());
    QCOMPARE(item(QStringLiteral("field")), field);
    QCOMPARE(field->property("text").toString(), QStringLiteral("Efrata 2"));
}

void TestShellUi::railOffersTheRolesDestinations_data()
{
    QTest::addColumn<QString>("storedRole");
    QTest::addColumn<QStringList>("paths");
    const QStringList everyone { "/dashboard", "/alkitab", "/groups", "/profile", "/feedback" };
    QTest::newRow("member") << "member" << everyone;
    QTest::newRow("none stored") << "" << everyone;
    QTest::newRow("admin") << "admin"
                           << QStringList { "/dashboard", "/alkitab", "/groups", "/admin/menu-readings",
                                  "/admin/users", "/profile", "/feedback" };
    QTest::newRow("developer") << "developer"
                               << QStringList { "/dashboard", "/alkitab", "/groups", "/admin/menu-readings",
                                      "/admin/users", "/developer/system-parameters",
                                      "/developer/never-logged-in", "/profile", "/feedback" };
}

void TestShellUi::railOffersTheRolesDestinations()
{
    QFETCH(QString, storedRole);
    QFETCH(QStringList, paths);
    // An empty role in the row means that no entry is written, not that an empty one is stored.
    if (!storedRole.isEmpty())
        m_store->setEntry(QStringLiteral("user_role"), storedRole);
    QVERIFY(showScaffold(R"(currentRoute: "/groups"; title: "Grup OVL")", QSize(1000, 700)));
    CurrentUserRole* role = m_scope->get<CurrentUserRole>();
    // The role is read from the store by a coroutine. Until it is ready, the checks below could
    // see the value from before the read.
    QTRY_VERIFY(role->ready());
    // Without a stored role the user counts as a member, which is why both rows expect the same
    // five paths.
    QCOMPARE(role->role(), storedRole.isEmpty() ? QStringLiteral("member") : storedRole);

    const QString prefix = QStringLiteral("railDestination:");
    // Retried because the rail is rebuilt when the role arrives.
    QTRY_COMPARE(namesAfter(item(QStringLiteral("navigationRail")), prefix), paths);
    // Tooltips carry the labels; only the current page is selected.
    QList<QQuickItem*> buttons;
    // Collected after the list has settled, since a rebuild would delete the buttons behind these
    // pointers.
    collect(item(QStringLiteral("navigationRail")), prefix, buttons);
    for (QQuickItem* button : buttons) {
        const QVariantMap entry = button->property("modelData").toMap();
        QCOMPARE(button->property("label").toString(), entry.value("label").toString());
        QCOMPARE(button->property("selected").toBool(), entry.value("path") == QLatin1String("/groups"));
    }
    // Index 2 is /groups in all four rows, because the extra entries of admins and developers come
    // after it.
    QCOMPARE(buttons.at(2)->property("label").toString(), QStringLiteral("Grup OVL"));
}

void TestShellUi::railStateSurvivesARestart()
{
    // init() has cleared the settings, and without a saved flag the rail starts collapsed.
    QVERIFY(!loadSavedNavRailExpanded());
    QVERIFY(showScaffold(R"(currentRoute: "/groups"; title: "Grup OVL")", QSize(1000, 700)));
    QVERIFY(item(QStringLiteral("navigationRail"))->isVisible());
    // The sidebar is looked up as null when it is not in use, whereas the rail stays in the tree
    // and is merely hidden. That is why the two are checked in different ways.
    QVERIFY(!item(QStringLiteral("adaptive-sidebar")));

    click(item(QStringLiteral("nav-toggle")));
    QQuickItem* sidebar = item(QStringLiteral("adaptive-sidebar"));
    QVERIFY(sidebar);
    QCOMPARE(sidebar->width(), 280.0);
    QVERIFY(!item(QStringLiteral("navigationRail"))->isVisible());
    // 280 for the sidebar plus 1 for the divider.
    QCOMPARE(sceneRect(item(QStringLiteral("adaptiveBody"))).left(), 281.0);
    // A fresh QSettings object already sees the flag, so the click itself has saved it and no
    // later step is needed.
    QCOMPARE(QSettings().value(QStringLiteral("nav_rail_expanded")).toBool(), true);

    // A new run: start-up reads the saved flag before the first page.
    restartScope();
    const bool saved = loadSavedNavRailExpanded();
    QVERIFY(saved);
    // The test does the work of start-up here: it reads the flag and supplies it as the start
    // value before the scaffold is built. A restart alone would not bring the sidebar back.
    m_scope->supply(NavRailExpandedNotifier::initialKey, saved);
    QVERIFY(showScaffold(R"(currentRoute: "/profile"; title: "Profil Saya")", QSize(1000, 700)));
    QVERIFY(item(QStringLiteral("adaptive-sidebar")));
    QVERIFY(!item(QStringLiteral("navigationRail"))->isVisible());

    // Collapsing writes the flag back.
    click(item(QStringLiteral("nav-toggle")));
    QTRY_VERIFY(item(QStringLiteral("navigationRail"))->isVisible());
    QVERIFY(!item(QStringLiteral("adaptive-sidebar")));
    QCOMPARE(QSettings().value(QStringLiteral("nav_rail_expanded")).toBool(), false);
    QVERIFY(!loadSavedNavRailExpanded());
}

void TestShellUi::floatingButtonStandsWhereAsked_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<QString>("location");
    QTest::addColumn<double>("x");
    // A 56-wide button, 16 from the edge; the body starts after the navigation.
    QTest::newRow("phone, start") << 599 << false << "startFloat" << 16.0;
    // 599 - 16 - 56 = 527.
    QTest::newRow("phone, end") << 599 << false << "endFloat" << 599.0 - 16 - 56;
    // 600 - 16 - 56 = 528. Had the button stayed at the start, it would stand next to the rail.
    QTest::newRow("rail, start moves to end") << 600 << false << "startFloat" << 600.0 - 16 - 56;
    QTest::newRow("sidebar, start moves to end") << 1000 << true << "startFloat" << 1000.0 - 16 - 56;
    // The middle of the body, not of the window: the body is 1000 - 81 = 919 wide, (919 - 56) / 2
    // is 431.5, and with 81 added the button stands at 512.5.
    QTest::newRow("rail, centre of the body")
        << 1000 << false << "centerFloat" << 81 + (1000.0 - 81 - 56) / 2;
}

void TestShellUi::floatingButtonStandsWhereAsked()
{
    QFETCH(int, width);
    QFETCH(bool, expanded);
    QFETCH(QString, location);
    QFETCH(double, x);
    // A start value, so it has to be supplied before the scaffold is shown.
    m_scope->supply(NavRailExpandedNotifier::initialKey, expanded);
    const QByteArray qml = "currentRoute: \"/dashboard\"\ntitle: \"Dashboard\"\nfabLocation: \""
        + location.toUtf8()
        + "\"\nfloatingActionButton: RoundButton { objectName: \"fab\"; width: 56; height: 56; "
          "Accessible.name: \"Bantuan\"; Accessible.onPressAction: clicked() }";
    QVERIFY(showScaffold(qml, QSize(width, 700)));
    QQuickItem* fab = item(QStringLiteral("fab"));
    QVERIFY(fab);
    const QRectF rect = sceneRect(fab);
    QCOMPARE(rect.left(), x);
    // The same for every row: the place asked for moves the button sideways, and its lower edge
    // stays at 684.
    QCOMPARE(rect.bottom(), 700.0 - 16);
}

void TestShellUi::drawerShowsTheUser_data()
{
    // "{server}" stands for the loopback server's address.
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("pictureShows");
    QTest::addColumn<int>("destinations");
    // The initials are made from the substitute name, hence PT and not OVL. The missing phone
    // number is shown as a dash.
    QTest::newRow("nothing stored") << QVariantMap {} << "Pengguna Talvero"
                                    << "-"
                                    << "PT"
                                    << "" << false << 5;
    // The name label shows the stored text with its blanks, while the initials ignore them.
    QTest::newRow("stored developer with a web picture") << QVariantMap { { "user_name", "  anggota baru  " },
        { "user_phone", "6281200000001" }, { "user_role", "developer" },
        { "user_profile_picture", "{server}/u/9.png" } } << "  anggota baru  "
                                                         << "6281200000001"
                                                         << "AB"
                                                         << "{server}/u/9.png" << true << 9;
    // The address has an accepted form and is really requested, but the server has no reply for
    // this path. The initials then stand in for the picture. No role is stored, hence five
    // destinations.
    QTest::newRow("web picture that fails to load")
        << QVariantMap { { "user_name", "Ani" }, { "user_profile_picture", "{server}/u/missing.png" } }
        << "Ani"
        << "-"
        << "A"
        << "{server}/u/missing.png" << false << 5;
    // A stored value that is not a web address is never handed to the image loader.
    QTest::newRow("local picture path, markup in the name") << QVariantMap { { "user_name", "<b>Ani</b>" },
        { "user_phone", "<i>0812</i>" }, { "user_role", "admin" },
        { "user_profile_picture", "file:///etc/passwd" } } << "<b>Ani</b>"
                                                            << "<i>0812</i>"
                                                            << "<"
                                                            << "" << false << 7;
    // A blank name is not an absent one: it is shown as stored instead of the substitute, but it
    // has no letters, so the initials become OVL.
    QTest::newRow("blank name") << QVariantMap { { "user_name", "   " } } << "   "
                                << "-"
                                << "OVL"
                                << "" << false << 5;
}

void TestShellUi::drawerShowsTheUser()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, initials);
    QFETCH(QString, picture);
    QFETCH(bool, pictureShows);
    QFETCH(int, destinations);
    const QString server = m_server->baseUrl().toString();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_store->setEntry(it.key(), it.value().toString().replace(QLatin1String("{server}"), server));
    // The stored and the expected address need the same port, so the placeholder is filled in on
    // both sides.
    picture.replace(QLatin1String("{server}"), server);
    // True for the row with an address that cannot be loaded. The file address does not count,
    // because its row expects an empty picture and no warning.
    if (!picture.isEmpty() && !pictureShows) {
        m_expectedWarning = QRegularExpression(QStringLiteral("UserAvatar\\.qml.*missing\\.png"));
        // Two guards watch for warnings, so both must be told: m_expectedWarning is for the
        // handler in restartScope(), and this call is for failOnWarning(). It also fails the test
        // if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, m_expectedWarning);
    }

    QVERIFY(showScaffold(R"(currentRoute: "/alkitab"; title: "Alkitab")", QSize(480, 800)));
    // The drawer can be found only while it is open, so a null result stands for closed here and
    // further down.
    QVERIFY(!item(QStringLiteral("appDrawer")));
    click(item(QStringLiteral("drawerButton")));
    QTRY_VERIFY(item(QStringLiteral("appDrawer")));
    QQuickItem* drawer = item(QStringLiteral("appDrawer"));
    // Searched below the drawer and not in the whole window, so an item of the same name elsewhere
    // cannot be taken by mistake.
    QQuickItem* nameLabel = findItem(drawer, QStringLiteral("drawerUserName"));
    // Retried because the stored user is read by a coroutine, and the label may show something
    // else before that.
    QTRY_COMPARE(nameLabel->property("text").toString(), name);
    // Plain text keeps markup in a stored name from being interpreted. A name in bold tags is
    // shown with the tags as typed, and its first character, the angle bracket, becomes the
    // initial.
    QCOMPARE(nameLabel->property("textFormat").toInt(), int(Qt::PlainText));
    QQuickItem* phoneLabel = findItem(drawer, QStringLiteral("drawerUserPhone"));
    QCOMPARE(phoneLabel->property("text").toString(), phone);
    QCOMPARE(phoneLabel->property("textFormat").toInt(), int(Qt::PlainText));
    QQuickItem* initialsText = findItem(drawer, QStringLiteral("avatarInitials"));
    QCOMPARE(initialsText->property("text").toString(), initials);
    QCOMPARE(initialsText->property("textFormat").toInt(), int(Qt::PlainText));
    QQuickItem* pictureItem = findItem(drawer, QStringLiteral("avatarPicture"));
    QCOMPARE(pictureItem->property("source").toUrl(), QUrl(picture));
    // With an empty source the image never leaves its null state, so there is something to wait
    // for only when an address is given.
    if (!picture.isEmpty()) {
        // Loaded, or failed and given up: either way it settles.
        QTRY_VERIFY(
            pictureItem->property("status").toInt() == (pictureShows ? 1 /* Ready */ : 3 /* Error */));
    }
    // The picture, or the initials in its place.
    QCOMPARE(pictureItem->isVisible(), pictureShows);
    QCOMPARE(initialsText->isVisible(), !pictureShows);

    QStringList entries = namesAfter(drawer, QStringLiteral("drawerDestination:"));
    QCOMPARE(entries.size(), destinations);
    QCOMPARE(entries.first(), QStringLiteral("/dashboard"));
    QCOMPARE(entries.last(), QStringLiteral("/feedback"));
    QVERIFY(findItem(drawer, QStringLiteral("drawerDestination:/alkitab"))->property("selected").toBool());
    QVERIFY(findItem(drawer, QStringLiteral("drawerPrivacy"))->isVisible());
    QQuickItem* logout = findItem(drawer, QStringLiteral("drawerLogout"));
    QCOMPARE(logout->property("label").toString(), QStringLiteral("Keluar"));
    QVERIFY(sceneRect(logout).top() > sceneRect(findItem(drawer, QStringLiteral("drawerPrivacy"))).top());
    // The version also comes from a coroutine and may arrive after the drawer has opened.
    QTRY_COMPARE(findItem(drawer, QStringLiteral("drawerVersion"))->property("text").toString(),
        QStringLiteral("Orvelia v1.4.0 (22)"));

    // Choosing the current page only closes the drawer, which goes with it.
    QSignalSpy replaced(m_scope->get<AppNavigator>(), &AppNavigator::replaceRequested);
    click(findItem(drawer, QStringLiteral("drawerDestination:/alkitab")));
    QTRY_VERIFY(!item(QStringLiteral("appDrawer")));
    // Compared after the drawer has closed and not straight after the click, which gives an
    // unwanted page change time to show up.
    QCOMPARE(replaced.count(), 0);
}

void TestShellUi::drawerShowsTheLastSignIn()
{
    // Stored values of an earlier user lose to this run's sign-in.
    m_store->setEntry(QStringLiteral("user_name"), QStringLiteral("Pengguna lama"));
    // The login comes after the old name was stored and before the window is shown, so the drawer
    // meets both the store and the notifier's user.
    signIn();
    QVERIFY(showScaffold(R"(currentRoute: "/profile"; title: "Profil Saya")", QSize(480, 800)));
    click(item(QStringLiteral("drawerButton")));
    QTRY_VERIFY(item(QStringLiteral("appDrawer")));
    QQuickItem* drawer = item(QStringLiteral("appDrawer"));
    QTRY_COMPARE(findItem(drawer, QStringLiteral("drawerUserName"))->property("text").toString(),
        QStringLiteral("Maria Simanjuntak"));
    QCOMPARE(findItem(drawer, QStringLiteral("drawerUserPhone"))->property("text").toString(),
        QStringLiteral("6281200000009"));
    QCOMPARE(findItem(drawer, QStringLiteral("avatarInitials"))->property("text").toString(),
        QStringLiteral("MS"));
    QCOMPARE(findItem(drawer, QStringLiteral("avatarPicture"))->property("source").toUrl(),
        m_server->url(QStringLiteral("/u/9.png")));
    // An admin: seven destinations.
    QCOMPARE(namesAfter(drawer, QStringLiteral("drawerDestination:")).size(), 7);
}

void TestShellUi::choosingADestinationReplacesThePage()
{
    QVERIFY(showRoot(QSize(1000, 700),
        AppNavigator::pageUrl(QStringLiteral("features/group/presentation/GroupListScreen.qml")).toString()));
    QQuickItem* navigator = item(QStringLiteral("appNavigator"));
    QCOMPARE(currentPage()->objectName(), QStringLiteral("groupListScreen"));
    // Counts changes of destination. showRoot() uses replaceAll(), which has a signal of its own
    // and does not count here.
    QSignalSpy replaced(m_scope->get<AppNavigator>(), &AppNavigator::replaceRequested);

    // The current page in the rail: nothing happens.
    QTRY_VERIFY(item(QStringLiteral("railDestination:/groups")));
    click(item(QStringLiteral("railDestination:/groups")));
    QCOMPARE(replaced.count(), 0);

    // Another page takes this one's place at once; nothing to go back to.
    click(item(QStringLiteral("railDestination:/profile")));
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("profileScreen"));
    QCOMPARE(navigator->property("depth").toInt(), 1);
    // Looked up again, because each page brings its own scaffold and rail; the button clicked
    // above belonged to the page that was replaced.
    QVERIFY(item(QStringLiteral("railDestination:/profile"))->property("selected").toBool());

    // From the sidebar's drawer.
    click(item(QStringLiteral("nav-toggle")));
    // The sidebar shows the same content as the sliding drawer, so its buttons carry the drawer's
    // prefix and not the rail's.
    QTRY_VERIFY(item(QStringLiteral("drawerDestination:/feedback")));
    click(item(QStringLiteral("drawerDestination:/feedback")));
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("feedbackListScreen"));
    QCOMPARE(navigator->property("depth").toInt(), 1);

    // From the sliding drawer of a narrow window: it closes, the page changes.
    m_window->resize(480, 700);
    // The button may not be there yet while the layout changes, so its existence is tested before
    // its visibility.
    QTRY_VERIFY(item(QStringLiteral("drawerButton")) && item(QStringLiteral("drawerButton"))->isVisible());
    click(item(QStringLiteral("drawerButton")));
    QTRY_VERIFY(item(QStringLiteral("drawerDestination:/alkitab")));
    click(item(QStringLiteral("drawerDestination:/alkitab")));
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("alkitabScreen"));
    QCOMPARE(navigator->property("depth").toInt(), 1);
    // The drawer belonged to the old page, so it has to be gone once the new one is in place.
    QTRY_VERIFY(!item(QStringLiteral("appDrawer")));
}

void TestShellUi::signOutLandsOnLogin_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("keyringRefuses");
    QTest::newRow("server up, rail") << "up"
                                     << "rail" << false;
    QTest::newRow("connection refused, sliding drawer") << "refused"
                                                        << "drawer" << false;
    QTest::newRow("server never answers, sidebar") << "silent"
                                                   << "sidebar" << false;
    // The server stays up in this row, so the local deletion is the one thing that fails. The four
    // rows together cover three states of the server and three controls without trying each pair.
    QTest::newRow("keyring refuses the deletion, rail") << "up"
                                                        << "rail" << true;
}

void TestShellUi::signOutLandsOnLogin()
{
    QFETCH(QString, server);
    QFETCH(QString, control);
    QFETCH(bool, keyringRefuses);
    signIn();
    StallingServer stalling(StallingServer::Mode::Silent);
    // The flag matters in a wide window: true gives the sidebar and false the rail. In the narrow
    // window of the drawer row it is false as well.
    m_scope->supply(NavRailExpandedNotifier::initialKey, control == QLatin1String("sidebar"));
    // 480 is below the limit of 600 and gives the drawer layout; 1000 is above it.
    QVERIFY(showRoot(QSize(control == QLatin1String("drawer") ? 480 : 1000, 900),
        AppNavigator::pageUrl(QStringLiteral("features/group/presentation/GroupListScreen.qml")).toString()));
    // A second page on the stack. The depth of 1 after the sign-out then shows that the whole
    // stack was replaced and not just the top page.
    m_scope->get<AppNavigator>()->push(
        AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/ProfileScreen.qml")));
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("profileScreen"));
    // The page change has to be over before the clicks below aim at the page's buttons.
    QTRY_VERIFY(!item(QStringLiteral("appNavigator"))->property("busy").toBool());
    // The pages have loaded; the server goes away for the sign-out.
    QTRY_VERIFY(!m_server->requestsTo(QStringLiteral("/api/v1/user")).isEmpty());
    if (server != QLatin1String("up")) {
        const QString unreachable = server == QLatin1String("silent")
            ? stalling.baseUrl().toString()
            : QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + unreachable);
        // The sign-out's own clients wait 15 s and 5 s; here 150 ms and 50 ms.
        HttpClient::setTimeoutScaleForTesting(0.01);
    }
    // Drops the writes of signIn(), so the log holds what happens from here on.
    m_store->clearLog();
    if (keyringRefuses)
        m_store->failOn(QStringLiteral("delete"), QStringLiteral("auth_token"));
    SnackBarHost* snackBars = m_scope->get<SnackBarHost>();
    // Created before the click, so that a second notice, or one shown and replaced at once, would
    // be counted.
    QSignalSpy notices(snackBars, &SnackBarHost::currentChanged);

    if (control == QLatin1String("rail")) {
        click(item(QStringLiteral("railLogoutButton")));
    } else {
        // The sidebar already shows its sign-out button; the sliding drawer has to be opened
        // first.
        if (control == QLatin1String("drawer"))
            click(item(QStringLiteral("drawerButton")));
        QTRY_VERIFY(item(QStringLiteral("drawerLogout")));
        click(item(QStringLiteral("drawerLogout")));
    }
    // A second press while the first runs changes nothing.
    QVERIFY(m_scope->get<AppSessionActions>()->signingOut());
    // The direct call plays the second press. If it were not ignored, the later counts of
    // deletions, requests and notices would show it.
    m_scope->get<AppSessionActions>()->performLogout();

    // The page can be null while the stack is being replaced, so that is tested first. In the rows
    // without a server the sign-out has to run into its failures before it ends.
    QTRY_VERIFY_WITH_TIMEOUT(
        currentPage() && currentPage()->objectName() == QLatin1String("loginScreen"), 10000);
    QCOMPARE(item(QStringLiteral("appNavigator"))->property("depth").toInt(), 1);
    if (keyringRefuses) {
        // The failure is told, never covered by the success notice.
        QCOMPARE(snackBars->text(), QString::fromUtf8(AppSessionActions::sessionKeptNotice));
    } else {
        QCOMPARE(snackBars->text(), QStringLiteral("Anda berhasil keluar."));
    }
    QVERIFY(!snackBars->floating());
    QCOMPARE(snackBars->queuedCount(), 0);
    QCOMPARE(notices.count(), 1);
    QTRY_VERIFY(!m_scope->get<AppSessionActions>()->signingOut());

    // One attempt in every row: the store logs a refused deletion too, so the count is the same
    // there.
    QCOMPARE(m_store->keysOf(QStringLiteral("delete")).count(QStringLiteral("auth_token")), 1);
    if (keyringRefuses) {
        // Still in the keyring, but over for this run: nothing reads it and
        // no request carries it any more.
        QCOMPARE(m_store->entry(QStringLiteral("auth_token")), QStringLiteral("tok-9"));
        // A new storage object gives the same answers, so the end of the session is not remembered
        // by one particular object.
        AuthTokenStorage storage;
        QCOMPARE(QCoro::waitFor(storage.getToken()), std::nullopt);
        QVERIFY(!QCoro::waitFor(storage.isSessionValid()));
        m_server->on("GET", QStringLiteral("/api/v1/groups"), 200, QJsonObject());
        QVERIFY(QCoro::waitFor(ApiClientProvider::shared().get(QStringLiteral("/groups"))).isReply());
        // An empty value means that the request went out without the token, although the token is
        // still stored.
        QCOMPARE(m_server->requestsTo(QStringLiteral("/api/v1/groups")).last().header("Authorization"), QByteArray());
    } else {
        QVERIFY(m_store->entries().isEmpty());
    }
    // Every road out of a session forgets the signed-in user.
    QVERIFY(!m_scope->get<AuthNotifier>()->state().lastVerifyResult);
    // The reply of signIn() made the user an admin. After the sign-out the role falls back to that
    // of a user with nothing stored, even where the keyring kept its entries.
    QTRY_COMPARE(m_scope->get<CurrentUserRole>()->role(), QStringLiteral("member"));
    // In the other rows the address pointed elsewhere during the sign-out, so the loopback server
    // has nothing to show.
    if (server == QLatin1String("up")) {
        QCOMPARE(m_server->requestsTo(QStringLiteral("/api/v1/devices/logout")).size(), 1);
        const QList<RecordedRequest> revoked = m_server->requestsTo(QStringLiteral("/api/v1/auth/logout"));
        QCOMPARE(revoked.size(), 1);
        // The revocation needs the very token it revokes, so the token has to be read before the
        // store is cleared.
        QCOMPARE(revoked.first().header("Authorization"), QByteArray("Bearer tok-9"));
    }
    // The rail state is the user's view preference, not part of the session.
    QCOMPARE(m_scope->get<NavRailExpandedNotifier>()->expanded(), control == QLatin1String("sidebar"));
}

void TestShellUi::privacyPolicyOpensTheWebPage()
{
    QVERIFY(showRoot(QSize(1000, 700),
        AppNavigator::pageUrl(QStringLiteral("features/feedback/presentation/FeedbackListScreen.qml"))
            .toString()));
    click(item(QStringLiteral("railPrivacyButton")));
    // The web address of init() with /privacy added. Comparing the whole list also shows that one
    // click led to one launch.
    QTRY_COMPARE(m_launched, QStringList { QStringLiteral("launch https://orvelia.test/privacy") });

    // From the sliding drawer: it closes first. A refused address shows nothing.
    m_launcherAccepts = false;
    m_window->resize(480, 700);
    QTRY_VERIFY(item(QStringLiteral("drawerButton"))->isVisible());
    click(item(QStringLiteral("drawerButton")));
    QTRY_VERIFY(item(QStringLiteral("drawerPrivacy")));
    click(item(QStringLiteral("drawerPrivacy")));
    // The list still holds the launch from the rail, so the second one brings it to two.
    QTRY_COMPARE(m_launched.size(), 2);
    QCOMPARE(m_launched.last(), QStringLiteral("launch https://orvelia.test/privacy"));
    QTRY_VERIFY(!item(QStringLiteral("appDrawer")));
    // A refused launch stays silent: no message is shown, and the page below is still the same.
    QVERIFY(!m_scope->get<SnackBarHost>()->showing());
    QCOMPARE(currentPage()->objectName(), QStringLiteral("feedbackListScreen"));

    // Without a launcher on the platform nothing happens either.
    m_engine->setMethodCallHandler(QStringLiteral("orvelia/url_launcher"), {});
    // Called directly so that its result can be checked: with the handler removed it gives false
    // instead of raising an error.
    QVERIFY(!QCoro::waitFor(m_scope->get<AppSessionActions>()->launchPrivacyPolicy()));
}

void TestShellUi::destinationPagesFrameThemselves()
{
    // The developer is the role that is offered every destination, so each page in the list below
    // has a button in the rail.
    m_store->setEntry(QStringLiteral("user_role"), QStringLiteral("developer"));
    QVERIFY(showRoot(QSize(1000, 700),
        AppNavigator::pageUrl(QStringLiteral("features/alkitab/presentation/AlkitabScreen.qml")).toString()));
    // Eight of the nine destinations; /dashboard is not among them. The first is the page already
    // shown, so its click leaves it in place, and the later ones each replace the page before.
    const QList<std::pair<QString, QString>> pages {
        { "/alkitab", "alkitabScreen" },
        { "/groups", "groupListScreen" },
        { "/admin/menu-readings", "menuBacaanPage" },
        { "/admin/users", "adminUserManagementScreen" },
        { "/developer/system-parameters", "systemParameterScreen" },
        { "/developer/never-logged-in", "neverLoggedInScreen" },
        { "/profile", "profileScreen" },
        { "/feedback", "feedbackListScreen" },
    };
    // The rail is rebuilt once the stored role is known: click only in the
    // developer's rail.
    QTRY_VERIFY(item(QStringLiteral("railDestination:/developer/never-logged-in")));
    for (const auto& [path, name] : pages) {
        // The rail belongs to the page, so after each change the buttons are new and have to be
        // waited for again.
        QTRY_VERIFY(item(QStringLiteral("railDestination:") + path));
        click(item(QStringLiteral("railDestination:") + path));
        QTRY_COMPARE(currentPage()->objectName(), name);
        // Each passes its own route: the rail marks it as current.
        QCOMPARE(currentPage()->property("currentRoute").toString(), path);
        QTRY_VERIFY(item(QStringLiteral("railDestination:") + path)->property("selected").toBool());
    }
}

void TestShellUi::screenshots()
{
    const QDir artefacts(QStringLiteral(ORVELIA_TEST_ARTEFACTS_DIR));
    // The path "." creates the directory itself, with its parents, and the call also succeeds when
    // it already exists.
    QVERIFY(artefacts.mkpath(QStringLiteral(".")));
    m_store->setEntry(QStringLiteral("user_name"), QStringLiteral("Maria Simanjuntak"));
    m_store->setEntry(QStringLiteral("user_phone"), QStringLiteral("6281234567890"));
    m_store->setEntry(QStringLiteral("user_role"), QStringLiteral("admin"));
    m_store->setEntry(
        QStringLiteral("user_profile_picture"), m_server->url(QStringLiteral("/u/9.png")).toString());
    QVERIFY(showRoot(QSize(1280, 800), QStringLiteral("qrc:/tst/ShellSample.qml")));
    // Seven buttons are the admin's rail. Waiting for them keeps the first shot from showing the
    // shorter rail of a user whose role is not yet read.
    QTRY_COMPARE(
        namesAfter(item(QStringLiteral("navigationRail")), QStringLiteral("railDestination:")).size(), 7);
    ThemeModeNotifier* modes = m_scope->get<ThemeModeNotifier>();
    NavRailExpandedNotifier* rail = m_scope->get<NavRailExpandedNotifier>();

    // Gives four shots: rail and sidebar, each in light and dark.
    for (const bool expanded : { false, true }) {
        rail->set(expanded);
        for (const auto mode : { ThemeModeNotifier::Light, ThemeModeNotifier::Dark }) {
            modes->set(mode);
            // The version line and the picture are loaded in the background, and a shot taken too
            // early would lack them. Both are looked up in the sidebar, so the rail's turns skip
            // this.
            if (expanded) {
                QQuickItem* sidebar = item(QStringLiteral("adaptive-sidebar"));
                QTRY_COMPARE(findItem(sidebar, QStringLiteral("drawerVersion"))->property("text").toString(),
                    QStringLiteral("Orvelia v1.4.0 (22)"));
                QTRY_VERIFY(findItem(sidebar, QStringLiteral("avatarPicture"))->isVisible());
            }
            // Once the page's surface has taken the theme's colour.
            QTRY_COMPARE(m_window->grabWindow().pixelColor(1270, 790).lightness() < 128,
                mode == ThemeModeNotifier::Dark);
            // Grabbed anew after the wait has succeeded, because the image used inside the retry
            // is not kept.
            const QImage shot = m_window->grabWindow();
            // grabWindow() counts device pixels, so this size holds at a scale factor of 1.
            QCOMPARE(shot.size(), QSize(1280, 800));
            // The dark sidebar, for example, becomes "shell-dark-sidebar.png".
            const QString file
                = QStringLiteral("shell-%1-%2.png")
                      .arg(mode == ThemeModeNotifier::Dark ? "dark" : "light", expanded ? "sidebar" : "rail");
            QVERIFY(shot.save(artefacts.filePath(file)));
            // The page's surface follows the theme.
            const QColor corner = shot.pixelColor(1270, 790);
            // The point lies 10 pixels from the right and bottom edges, away from the navigation.
            // Lightness runs from 0 to 255, so 128 parts dark from light. The check is made on the
            // saved shot itself.
            QCOMPARE(corner.lightness() < 128, mode == ThemeModeNotifier::Dark);
        }
    }

    // The phone layout with its drawer open.
    rail->set(false);
    // The last turn of the loop left the dark theme and the sidebar behind, so both are set back
    // before the narrow shot.
    modes->set(ThemeModeNotifier::Light);
    m_window->resize(400, 800);
    QTRY_VERIFY(item(QStringLiteral("drawerButton"))->isVisible());
    click(item(QStringLiteral("drawerButton")));
    QTRY_VERIFY(item(QStringLiteral("appDrawer")));
    QTRY_COMPARE(findItem(item(QStringLiteral("appDrawer")), QStringLiteral("drawerVersion"))
                     ->property("text")
                     .toString(),
        QStringLiteral("Orvelia v1.4.0 (22)"));
    // Once the drawer has slid fully open.
    QTRY_COMPARE(item(QStringLiteral("appDrawer"))->mapToScene(QPointF(0, 0)).x(), 0.0);
    QVERIFY(
        m_window->grabWindow().save(artefacts.filePath(QStringLiteral("shell-light-compact-drawer.png"))));
}

QTEST_MAIN(TestShellUi)
#include "tst_shell_ui.moc"
