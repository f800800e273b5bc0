#include "SignInRoot.h"

#include "core/layout/AppDestinations.h"
#include "core/layout/FocusScroller.h"
#include "core/layout/NavRailExpandedNotifier.h"
#include "core/theme/AppTheme.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/auth/data/WaVerifyInfo.h"
#include "features/auth/presentation/screens/WaVerifyScreenState.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QuickItems.h>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <QtQuickTest/quicktest.h>

namespace {

const QString kSecret = QStringLiteral("Rahasia-7319");
const QString kScreens = QStringLiteral("features/auth/presentation/screens/");

/// A page to open on the root's navigator, with its properties.
struct Screen
{
    QString path;
    QVariantMap properties;
};

WaVerifyInfo pendingVerification()
{
    WaVerifyInfo info;
    info.status = QStringLiteral("pending");
    info.systemNumber = QStringLiteral("6281100005555");
    info.messageText = QStringLiteral("*VERIFIKASI OVL* Kode: *AB12CD*");
    info.waUrl = QStringLiteral("https://wa.me/6281100005555?text=VERIFIKASI");
    return info;
}

QString describe(QQuickItem *item)
{
    QString text = QString::fromLatin1(item->metaObject()->className());
    if (!item->objectName().isEmpty())
        text += QLatin1Char(' ') + item->objectName();
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return text + QStringLiteral(" at %1,%2").arg(place.x()).arg(place.y());
}

bool isPasswordField(QQuickItem *item)
{
    const QVariant echo = item->property("echoMode");
    // TextInput.Password and TextInput.PasswordEchoOnEdit.
    return echo.isValid() && (echo.toInt() == 2 || echo.toInt() == 3);
}

/// The visible items below `root` that take the focus from the Tab key, and
/// the buttons among the others (which the keyboard could never press).
void tabStops(QQuickItem *root, QList<QQuickItem *> &found, QList<QQuickItem *> &unreachable)
{
    if (!root || !root->isVisible() || !root->isEnabled())
        return;
    if (root->activeFocusOnTab())
        found.append(root);
    else if (root->inherits("QQuickAbstractButton"))
        unreachable.append(root);
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        tabStops(child, found, unreachable);
}

/// Whether a screen reader hears a name for `item`: its own, or for a focus
/// scope that of the item it hands the focus to.
bool hasAccessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    if (accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty())
        return true;
    QQuickItem *inner = item->isFocusScope() ? item->scopedFocusItem() : nullptr;
    return inner && inner != item && hasAccessibleName(inner);
}

/// Whether the pixels of `area` differ between two grabs of the window.
bool differs(const QImage &before, const QImage &after, const QRect &area)
{
    const QRect inside = area.intersected(before.rect()).intersected(after.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                return true;
        }
    }
    return false;
}

} // namespace

/// What a keyboard and a screen reader meet on every screen built so far:
/// each control the Tab key reaches has an Indonesian name and shows that it
/// has the focus; password fields keep their text from the accessibility
/// interface; the current destination is exposed as selected; Enter and
/// Space press the focused button or entry while fields keep Enter to
/// themselves; the navigation scrolls, with its bar showing, when the
/// entries do not fit.
class TestAccessibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void signInScreens_data();
    void signInScreens();
    void shellScreens_data();
    void shellScreens();
    void pushedPagesAreNamed();
    void enterAndSpacePressTheFocusedControl_data();
    void enterAndSpacePressTheFocusedControl();
    void enterInAFieldSubmitsNothing();
    void navigationScrollsWhenItsEntriesDoNotFit_data();
    void navigationScrollsWhenItsEntriesDoNotFit();
    void focusScrollerShowsTheFocusedPlace_data();
    void focusScrollerShowsTheFocusedPlace();

private:
    void signInAsDeveloper(QSize size);
    void walkWithTheKeyboard(const QString &screen, QQuickItem *scope = nullptr, bool expectStops = true);
    /// The walk in the light theme, then again in the dark one.
    void walkInBothThemes(const QString &screen, const std::function<QQuickItem *()> &scope = {},
                          bool expectStops = true);
    void checkSelection(const QString &prefix, const QString &currentRoute);
    void waitForNavigation();
    QQuickItem *find(const QString &name) const
    {
        return m_root && m_root->window ? findQuickItem(m_root->window->contentItem(), name, true) : nullptr;
    }

    std::unique_ptr<SignInRoot> m_root;
};

namespace {

/// As when a screen reader starts: the controls on screen take on their
/// roles, names and states. The offscreen platform has no bridge of its own,
/// so this is said again once the items to look at exist.
void screenReaderStarts()
{
    QAccessible::setActive(true);
}

} // namespace

void TestAccessibility::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestAccessibility::cleanup()
{
    m_root.reset();
    WaVerifyScreenState::setPollIntervalForTesting(0);
}

void TestAccessibility::signInAsDeveloper(QSize size)
{
    m_root = std::make_unique<SignInRoot>();
    m_root->scope->get<AppTheme>()->setAnimationDuration(0);
    m_root->storeSession(QStringLiteral("tok-dev"), 0, QStringLiteral("Daniel Kurniawan"),
                         QStringLiteral("6281200000004"));
    m_root->store->setEntry(QLatin1String(AuthTokenStorage::keyUserRole), QStringLiteral("developer"));
    m_root->server->on("GET", QStringLiteral("/auth/validate"), 200, envelope(200, QStringLiteral("OK")));
    QVERIFY(m_root->build(size));
    QVERIFY(m_root->waitForPage(QStringLiteral("dashboardScreen")));
}

// Tabs once around the screen. Each stop must have a name, must look
// different with the focus than without it, and a password field must keep
// its text (typed first) from the accessibility interface.
void TestAccessibility::walkWithTheKeyboard(const QString &screen, QQuickItem *scope, bool expectStops)
{
    screenReaderStarts();
    QQuickWindow *window = m_root->window;
    QList<QQuickItem *> stops;
    QList<QQuickItem *> unreachable;
    tabStops(scope ? scope : window->contentItem(), stops, unreachable);
    QVERIFY2(!stops.isEmpty() || !expectStops, qPrintable(screen));
    for (QQuickItem *button : std::as_const(unreachable))
        QFAIL(qPrintable(screen + QStringLiteral(": the keyboard cannot reach ") + describe(button)));
    // Every control the focus can take is named, whether or not the walk below gets to it.
    for (QQuickItem *stop : std::as_const(stops)) {
        if (!hasAccessibleName(stop))
            QFAIL(qPrintable(screen + QStringLiteral(": a focusable control without a name: ") + describe(stop)));
    }

    for (QQuickItem *stop : std::as_const(stops)) {
        if (isPasswordField(stop))
            stop->setProperty("text", kSecret);
    }

    QVERIFY(QQuickTest::qWaitForPolish(window));
    QImage before = window->grabWindow();
    QList<QQuickItem *> visited;
    if (stops.isEmpty())
        return;
    for (int i = 0; i < stops.size() + 2; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        QVERIFY2(focused, qPrintable(screen));
        if (visited.contains(focused))
            break;
        visited.append(focused);
        const QString where = screen + QStringLiteral(": ") + describe(focused);

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focused);
        QVERIFY2(accessible, qPrintable(where));
        QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(where + QStringLiteral(" has no accessible name")));
        if (isPasswordField(focused)) {
            QVERIFY2(accessible->state().passwordEdit, qPrintable(where));
            QVERIFY2(!accessible->text(QAccessible::Value).contains(kSecret), qPrintable(where));
            if (QAccessibleTextInterface *text = accessible->textInterface())
                QVERIFY2(!text->text(0, text->characterCount()).contains(kSecret), qPrintable(where));
        }

        // The focus mark shows where the focus went (a ring, a tint, a border).
        const QRect area = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height()))
                                   .toAlignedRect()
                                   .adjusted(-4, -4, 4, 4);
        QImage after;
        const bool shown = QTest::qWaitFor([&] {
            after = window->grabWindow();
            return differs(before, after, area);
        }, 2000);
        QVERIFY2(shown, qPrintable(where + QStringLiteral(" shows no focus")));
        before = after;
    }
    // Every stop of the tree was reached with Tab (a focus scope through the item it hands the focus to).
    for (QQuickItem *stop : std::as_const(stops)) {
        const bool reached = std::any_of(visited.cbegin(), visited.cend(), [stop](QQuickItem *item) {
            return item == stop || stop->isAncestorOf(item);
        });
        QVERIFY2(reached, qPrintable(screen + QStringLiteral(": not reached with Tab: ") + describe(stop)));
    }
}

void TestAccessibility::walkInBothThemes(const QString &screen, const std::function<QQuickItem *()> &scope,
                                         bool expectStops)
{
    for (const bool dark : { false, true }) {
        m_root->scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
        QTRY_COMPARE(m_root->scope->get<AppTheme>()->isDark(), dark);
        // Each walk starts with no control focused, so that the first Tab shows a change.
        m_root->window->contentItem()->forceActiveFocus(Qt::OtherFocusReason);
        // For a look by eye: ORVELIA_SHOTS_DIR=<folder> keeps a picture of each screen.
        if (const QString folder = qEnvironmentVariable("ORVELIA_SHOTS_DIR"); !folder.isEmpty()) {
            QVERIFY(QQuickTest::qWaitForPolish(m_root->window));
            QString name = screen + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]+")), QStringLiteral("_"));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(m_root->window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        }
        walkWithTheKeyboard(screen + (dark ? QStringLiteral(", dark") : QStringLiteral(", light")),
                            scope ? scope() : nullptr, expectStops);
        if (QTest::currentTestFailed())
            return;
    }
}

// The navigation reads the user from the store as it appears and rebuilds
// its entries once it knows the role: wait for the developer's entries and,
// where the drawer's content shows, the user's name.
void TestAccessibility::waitForNavigation()
{
    const QString lastEntry = QStringLiteral("Destination:/developer/never-logged-in");
    QTRY_VERIFY(find(QStringLiteral("rail") + lastEntry) || find(QStringLiteral("drawer") + lastEntry));
    if (QQuickItem *drawer = find(QStringLiteral("appDrawer"))) {
        QTRY_COMPARE(drawer->property("drawerState").value<QObject *>()->property("name").toString(),
                     QStringLiteral("Daniel Kurniawan"));
        QTRY_COMPARE(drawer->property("drawerState").value<QObject *>()->property("role").toString(),
                     QStringLiteral("developer"));
    }
    QVERIFY(QQuickTest::qWaitForPolish(m_root->window));
}

void TestAccessibility::checkSelection(const QString &prefix, const QString &currentRoute)
{
    screenReaderStarts();
    int entries = 0;
    for (const AppDestination &destination : AppDestinations::destinationsFor(QStringLiteral("developer"))) {
        QQuickItem *entry = find(prefix + destination.path);
        if (!entry)
            continue;
        ++entries;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(entry);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), destination.label);
        QVERIFY2(accessible->state().selected == (destination.path == currentRoute), qPrintable(destination.path));
    }
    QVERIFY2(entries > 0, qPrintable(prefix));
}

void TestAccessibility::signInScreens_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("requestCode");
    QTest::addColumn<QSize>("size");
    // For the verification page: the status the service answers, and the view it leads to.
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("view");

    const QString phone = QStringLiteral("6281234567890");
    const QSize wide(1280, 800);
    const QSize compact(480, 800);
    QTest::newRow("splash") << "SplashScreen.qml" << QVariantMap() << "splashScreen" << false << wide << QString() << QString();
    QTest::newRow("login, wide") << "LoginScreen.qml" << QVariantMap() << "loginScreen" << false << wide << QString() << QString();
    QTest::newRow("login, compact") << "LoginScreen.qml" << QVariantMap() << "loginScreen" << false << compact << QString() << QString();
    QTest::newRow("registration") << "RegisterScreen.qml" << QVariantMap() << "registerScreen" << false << wide << QString() << QString();
    QTest::newRow("forgotten password")
            << "ForgotPasswordScreen.qml" << QVariantMap() << "forgotPasswordScreen" << false << wide << QString() << QString();
    QTest::newRow("OTP, sending") << "OtpScreen.qml" << QVariantMap { { "phone", phone } } << "otpScreen" << false
                                  << wide << QString() << QString();
    QTest::newRow("OTP, code") << "OtpScreen.qml" << QVariantMap { { "phone", phone } } << "otpScreen" << true
                               << compact << QString() << QString();
    QTest::newRow("new password after a code")
            << "SetPasswordScreen.qml" << QVariantMap { { "token", "t0k3n" } } << "setPasswordScreen" << false
            << wide << QString() << QString();
    QTest::newRow("forced password change")
            << "SetPasswordScreen.qml"
            << QVariantMap { { "token", "t0k3n" }, { "name", "Lukas Hutapea" }, { "phone", "6281200000005" } }
            << "setPasswordScreen" << false << compact << QString() << QString();
    QTest::newRow("create password")
            << "CreatePasswordScreen.qml" << QVariantMap { { "phone", phone }, { "purpose", "register" } }
            << "createPasswordScreen" << false << wide << QString() << QString();
    QTest::newRow("WhatsApp verification")
            << "WaVerifyScreen.qml"
            << QVariantMap { { "phone", phone }, { "info", QVariant::fromValue(pendingVerification()) } }
            << "waVerifyScreen" << false << compact << QString() << QString();
    const QVariantMap resumed { { "phone", phone },
                                { "info", QVariant::fromValue(pendingVerification()) },
                                { "resumed", true } };
    QTest::newRow("WhatsApp verification, waiting")
            << "WaVerifyScreen.qml" << resumed << "waVerifyScreen" << false << wide << "pending" << "waitingView";
    QTest::newRow("WhatsApp verification, expired")
            << "WaVerifyScreen.qml" << resumed << "waVerifyScreen" << false << compact << "expired" << "endView";
    QTest::newRow("WhatsApp verification, not registered")
            << "WaVerifyScreen.qml" << resumed << "waVerifyScreen" << false << wide << "not_registered"
            << "endView";
}

void TestAccessibility::signInScreens()
{
    QFETCH(QString, page);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, objectName);
    QFETCH(bool, requestCode);
    QFETCH(QSize, size);
    QFETCH(QString, status);
    QFETCH(QString, view);

    if (page == QLatin1String("SplashScreen.qml")) {
        // Held on the splash for longer than the test takes; it offers nothing to focus.
        m_root = std::make_unique<SignInRoot>(60000);
        QVERIFY(m_root->build(size));
        QVERIFY(m_root->waitForPage(objectName));
        walkInBothThemes(QStringLiteral("splash"), {}, false);
        return;
    }
    m_root = std::make_unique<SignInRoot>();
    m_root->scope->get<AppTheme>()->setAnimationDuration(0);
    QVERIFY(m_root->build(size));
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    if (!status.isEmpty()) {
        WaVerifyScreenState::setPollIntervalForTesting(40);
        m_root->server->on("GET", QStringLiteral("/auth/wa-verify/status"), 200,
                           envelope(200, QStringLiteral("OK"), QJsonObject { { "status", status } }));
    }
    if (page != QLatin1String("LoginScreen.qml")) {
        QVERIFY(m_root->scope->get<AppNavigator>()->push(AppNavigator::pageUrl(kScreens + page), properties));
        QVERIFY2(m_root->waitForPage(objectName), qPrintable(m_root->currentName()));
    }
    if (!view.isEmpty())
        QTRY_VERIFY(m_root->item(view) && m_root->item(view)->isVisible());
    if (requestCode) {
        m_root->server->on("POST", QStringLiteral("/auth/otp/request"), 200,
                           envelope(200, QStringLiteral("Kode OTP telah dikirim.")));
        QVERIFY(m_root->click(QStringLiteral("sendOtpButton")));
        QTRY_VERIFY(m_root->item(QStringLiteral("otpCodeInput"))->hasActiveFocus());
    }
    walkInBothThemes(QString::fromLatin1(QTest::currentDataTag()));
}

void TestAccessibility::shellScreens_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("navigation");

    for (const AppDestination &destination : AppDestinations::destinationsFor(QStringLiteral("developer"))) {
        QTest::addRow("%s, rail", qPrintable(destination.path)) << destination.path << QSize(1280, 800) << "rail";
    }
    QTest::newRow("/dashboard, sidebar") << "/dashboard" << QSize(1280, 800) << "sidebar";
    QTest::newRow("/groups, sidebar") << "/groups" << QSize(1280, 800) << "sidebar";
    QTest::newRow("/dashboard, drawer") << "/dashboard" << QSize(480, 800) << "drawer";
    QTest::newRow("/groups, drawer") << "/groups" << QSize(480, 800) << "drawer";
}

void TestAccessibility::shellScreens()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QString, navigation);

    signInAsDeveloper(size);
    if (navigation == QLatin1String("sidebar"))
        m_root->scope->get<NavRailExpandedNotifier>()->set(true);
    else
        m_root->scope->get<NavRailExpandedNotifier>()->set(false);
    if (path != QLatin1String("/dashboard")) {
        QVERIFY(AppDestinations::goToDestination(path, QStringLiteral("/dashboard")));
        QTRY_VERIFY(m_root->currentPage() && m_root->currentPage()->property("currentRoute").toString() == path);
    }

    if (navigation == QLatin1String("drawer")) {
        QQuickItem *menu = m_root->item(QStringLiteral("drawerButton"));
        QVERIFY(menu);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Buka menu navigasi"));
        QVERIFY(m_root->click(QStringLiteral("drawerButton")));
        QTRY_VERIFY(find(QStringLiteral("appDrawer")));
        QObject *drawer = m_root->currentPage()->findChild<QObject *>(QStringLiteral("navigationDrawer"));
        QTRY_COMPARE(drawer->property("position").toDouble(), 1.0);
        waitForNavigation();
        checkSelection(QStringLiteral("drawerDestination:"), path);
        // The open drawer keeps the keyboard to itself.
        walkInBothThemes(QString::fromLatin1(QTest::currentDataTag()),
                         [this] { return find(QStringLiteral("appDrawer")); });
        return;
    }
    waitForNavigation();
    checkSelection(navigation == QLatin1String("rail") ? QStringLiteral("railDestination:")
                                                       : QStringLiteral("drawerDestination:"),
                   path);
    walkInBothThemes(QString::fromLatin1(QTest::currentDataTag()));
}

// A page pushed over the others tells a screen reader where the user is.
void TestAccessibility::pushedPagesAreNamed()
{
    signInAsDeveloper(QSize(800, 600));
    QVERIFY(m_root->scope->get<AppNavigator>()->push(
            AppNavigator::pageUrl(QStringLiteral("features/group/presentation/KhatamScreen.qml")),
            { { "groupName", "Persekutuan Doa Pagi" }, { "lastMenuText", "Wahyu 22" }, { "khatamCount", 2 } }));
    QVERIFY(m_root->waitForPage(QStringLiteral("khatamScreen")));
    screenReaderStarts();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_root->currentPage());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Selamat! Khatam ke-2"));
}

void TestAccessibility::enterAndSpacePressTheFocusedControl_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page");

    for (const int key : { int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space) }) {
        const QString name = key == Qt::Key_Space ? QStringLiteral("Space")
                           : key == Qt::Key_Enter ? QStringLiteral("Enter")
                                                  : QStringLiteral("Return");
        QTest::addRow("%s on a button", qPrintable(name)) << key << "forgotPasswordButton" << "forgotPasswordScreen";
        QTest::addRow("%s on a rail entry", qPrintable(name)) << key << "railDestination:/groups"
                                                            << "groupListScreen";
        QTest::addRow("%s on a drawer entry", qPrintable(name)) << key << "drawerDestination:/feedback"
                                                              << "feedbackListScreen";
    }
}

void TestAccessibility::enterAndSpacePressTheFocusedControl()
{
    QFETCH(int, key);
    QFETCH(QString, control);
    QFETCH(QString, page);

    if (control.startsWith(QLatin1String("rail"))) {
        signInAsDeveloper(QSize(1000, 800));
    } else if (control.startsWith(QLatin1String("drawer"))) {
        signInAsDeveloper(QSize(480, 800));
        QVERIFY(m_root->click(QStringLiteral("drawerButton")));
        QObject *drawer = m_root->currentPage()->findChild<QObject *>(QStringLiteral("navigationDrawer"));
        QTRY_COMPARE(drawer->property("position").toDouble(), 1.0);
    } else {
        m_root = std::make_unique<SignInRoot>();
        QVERIFY(m_root->build());
        QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    }
    QQuickItem *target = find(control);
    QVERIFY(target);
    target->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(target->hasActiveFocus());

    QTest::keyPress(m_root->window, Qt::Key(key));
    QVERIFY(target->property("pressed").toBool());
    QCOMPARE(m_root->currentName() == page, false);
    QTest::keyRelease(m_root->window, Qt::Key(key));
    QVERIFY2(m_root->waitForPage(page), qPrintable(m_root->currentName()));
}

void TestAccessibility::enterInAFieldSubmitsNothing()
{
    m_root = std::make_unique<SignInRoot>();
    QVERIFY(m_root->build());
    QVERIFY(m_root->waitForPage(QStringLiteral("loginScreen")));
    m_root->server->on("POST", QStringLiteral("/auth/login"), 401, envelope(401, QStringLiteral("Salah.")));
    m_root->item(QStringLiteral("phoneField"))->setProperty("text", QStringLiteral("081200000001"));
    QQuickItem *password = m_root->item(QStringLiteral("passwordField"));
    password->setProperty("text", QStringLiteral("member123"));

    for (QQuickItem *field : { m_root->item(QStringLiteral("phoneField")), password }) {
        field->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_root->window, Qt::Key_Return);
        QTest::keyClick(m_root->window, Qt::Key_Enter);
        QVERIFY(field->hasActiveFocus());
    }
    // The button, pressed with Enter, sends the form: once, and only then.
    QVERIFY(m_root->server->requestsTo(QStringLiteral("/auth/login")).isEmpty());
    m_root->item(QStringLiteral("loginButton"))->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(m_root->window, Qt::Key_Return);
    QTRY_VERIFY(m_root->snackBars()->showing());
    QCOMPARE(m_root->server->requestsTo(QStringLiteral("/auth/login")).size(), 1);
}

void TestAccessibility::navigationScrollsWhenItsEntriesDoNotFit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sidebar");
    QTest::addColumn<QString>("scroller");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<bool>("cutOff");

    // The developer's nine destinations and the trailing buttons need about 740 pixels of rail.
    QTest::newRow("rail, 800x600") << QSize(800, 600) << false << "railScroller" << "railScrollBar" << true;
    QTest::newRow("rail, 900x700") << QSize(900, 700) << false << "railScroller" << "railScrollBar" << true;
    QTest::newRow("rail, 1280x800") << QSize(1280, 800) << false << "railScroller" << "railScrollBar" << true;
    QTest::newRow("sidebar, 1280x600") << QSize(1280, 600) << true << "drawerEntries" << "drawerScrollBar" << true;
    QTest::newRow("rail, 900x1000") << QSize(900, 1000) << false << "railScroller" << "railScrollBar" << false;
    QTest::newRow("sidebar, 1280x1000") << QSize(1280, 1000) << true << "drawerEntries" << "drawerScrollBar"
                                        << false;
}

void TestAccessibility::navigationScrollsWhenItsEntriesDoNotFit()
{
    QFETCH(QSize, size);
    QFETCH(bool, sidebar);
    QFETCH(QString, scroller);
    QFETCH(QString, bar);
    QFETCH(bool, cutOff);

    signInAsDeveloper(size);
    m_root->scope->get<NavRailExpandedNotifier>()->set(sidebar);
    QTRY_VERIFY(find(scroller));
    waitForNavigation();
    QQuickItem *list = find(scroller);
    QVERIFY(QQuickTest::qWaitForPolish(m_root->window));
    const double contentHeight = list->property("contentHeight").toDouble();
    QCOMPARE(contentHeight > list->height(), cutOff);

    QQuickItem *scrollBar = find(bar);
    QVERIFY(scrollBar);
    const auto barShown = [scrollBar] {
        auto *handle = scrollBar->property("contentItem").value<QQuickItem *>();
        return scrollBar->isVisible() && handle && handle->isVisible() && handle->opacity() > 0.5;
    };
    if (!cutOff) {
        // Not even for a moment after the page is built.
        QVERIFY(!barShown());
        return;
    }
    QTRY_VERIFY(barShown());
    // The mark is thin and quiet: no thick bar stands beside the entries for good.
    QVERIFY(!scrollBar->property("interactive").toBool());
    QVERIFY2(scrollBar->width() <= 8, qPrintable(QString::number(scrollBar->width())));
    // A keyboard user reaching the last entry sees it whole, and the first one again on the way back.
    QQuickItem *logout = find(sidebar ? QStringLiteral("drawerLogout") : QStringLiteral("railLogoutButton"));
    QQuickItem *first = find(sidebar ? QStringLiteral("drawerDestination:/dashboard") : QStringLiteral("nav-toggle"));
    QVERIFY(logout && first);
    const auto wholeInView = [list](QQuickItem *item) {
        const QRectF place = item->mapRectToItem(list, QRectF(0, 0, item->width(), item->height()));
        return place.top() >= 0 && place.bottom() <= list->height();
    };
    QCOMPARE(list->property("contentY").toDouble(), 0.0);
    if (size.height() <= 700) // cut off until the focus reaches it
        QVERIFY(!wholeInView(logout));
    logout->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(wholeInView(logout));
    first->forceActiveFocus(Qt::BacktabFocusReason);
    QTRY_VERIFY(wholeInView(first));
}

void TestAccessibility::focusScrollerShowsTheFocusedPlace_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("contentY");
    QTest::addColumn<double>("expected");

    // A view of 300 over a content of 1000.
    QTest::newRow("shown already") << 100.0 << 150.0 << 50.0 << 50.0;
    QTest::newRow("below: scrolls down to show it with the margin") << 400.0 << 450.0 << 0.0 << 158.0;
    QTest::newRow("above: scrolls up") << 100.0 << 150.0 << 300.0 << 92.0;
    QTest::newRow("at the very top: not before the content") << 0.0 << 40.0 << 200.0 << 0.0;
    QTest::newRow("at the very end: not past the content") << 960.0 << 1000.0 << 0.0 << 700.0;
    QTest::newRow("taller than the view: its top shows") << 100.0 << 700.0 << 0.0 << 92.0;
}

void TestAccessibility::focusScrollerShowsTheFocusedPlace()
{
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(double, contentY);
    QFETCH(double, expected);
    QCOMPARE(FocusScroller::positionShowing(top, bottom, contentY, 300, 1000), expected);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
