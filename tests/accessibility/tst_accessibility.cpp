#include "AccountRoot.h"
#include "SignInRoot.h"

#include "core/layout/AppDestinations.h"
#include "core/layout/FocusScroller.h"
#include "core/services/AppNavigator.h"
#include "core/layout/NavRailExpandedNotifier.h"
#include "core/theme/AppTheme.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/WaVerifyInfo.h"
#include "features/auth/presentation/screens/WaVerifyScreenState.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QJSValue>
#include <QPointer>
#include <QMetaMethod>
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

// QObject keeps isSignalConnected to itself and its subclasses; a pointer
// to the member, named through a class that makes it public, calls it on
// any object.
struct SignalPeek : QObject
{
    using QObject::isSignalConnected;
};

/// Whether something listens to a signal of that name of `object`.
bool listens(const QObject *object, const QByteArray &signal)
{
    bool (QObject::*const connected)(const QMetaMethod &) const = &SignalPeek::isSignalConnected;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == signal && (object->*connected)(method))
            return true;
    }
    return false;
}

/// Whether a click or tap on `item` does something: a mouse area or a tap
/// handler on it is listened to.
bool takesClicks(const QQuickItem *item)
{
    if (item->inherits("QQuickMouseArea") && listens(item, "clicked"))
        return true;
    const QObjectList children = item->children();
    // A tap that only takes the keyboard focus away from the fields
    // ("focusReleaseTap") opens nothing.
    return std::any_of(children.cbegin(), children.cend(), [](const QObject *child) {
        return child->inherits("QQuickTapHandler") && child->property("enabled").toBool()
               && child->objectName() != QLatin1String("focusReleaseTap")
               && (listens(child, "tapped") || listens(child, "singleTapped"));
    });
}

/// Whether some of `item` can be seen: it and every item above it shown,
/// those above it not fully transparent (a field may be a transparent input
/// over the boxes that draw it), and some of its area inside the window and
/// inside every clipping item above it (a list's cards scrolled away, the
/// pages of a page view beside the shown one).
bool onScreen(QQuickItem *item)
{
    if (!item || !item->window())
        return false;
    QRectF seen(QPointF(0, 0), item->window()->size());
    for (QQuickItem *level = item; level; level = level->parentItem()) {
        if (!level->isVisible() || (level != item && level->opacity() < 0.01))
            return false;
        if (level != item && level->clip())
            seen &= level->mapRectToScene(QRectF(0, 0, level->width(), level->height()));
    }
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return !(place & seen).isEmpty();
}

/// The visible items below `root` that take the focus from the Tab key;
/// the buttons among the others (which the keyboard could never press);
/// the items a click or tap opens while neither they nor an item around
/// them take the focus (which the keyboard could never open either).
void tabStops(QQuickItem *root, QList<QQuickItem *> &found, QList<QQuickItem *> &unreachable,
              QList<QQuickItem *> &clickOnly, bool insideStop = false)
{
    if (!root || !root->isVisible() || !root->isEnabled())
        return;
    if (root->activeFocusOnTab())
        found.append(root);
    else if (root->inherits("QQuickAbstractButton"))
        unreachable.append(root);
    else if (!insideStop && takesClicks(root))
        clickOnly.append(root);
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        tabStops(child, found, unreachable, clickOnly, insideStop || root->activeFocusOnTab());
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
    void navigationKeepsItsEntriesAboveASnackBar_data();
    void navigationKeepsItsEntriesAboveASnackBar();
    void focusScrollerShowsTheFocusedPlace_data();
    void focusScrollerShowsTheFocusedPlace();
    void focusScrollerReachesOverAListsMargins();
    void contentScreens_data();
    void contentScreens();
    void keyboardOpensCardsAndRows_data();
    void keyboardOpensCardsAndRows();
    void escapeAndAltLeftGoBack_data();
    void escapeAndAltLeftGoBack();
    void menuFromTheKeyboardOpensAtItsButton_data();
    void menuFromTheKeyboardOpensAtItsButton();

private:
    void openAs(int userId, QSize size, bool dark = false);
    void openGroupPage(int tab);
    void openReadingPage();
    void openSearchPage();
    void tabTo(const QString &prefix);
    void signInAsDeveloper(QSize size);
    void walkWithTheKeyboard(const QString &screen, QQuickItem *scope = nullptr, bool expectStops = true);
    /// The walk in the light theme, then again in the dark one.
    void walkInBothThemes(const QString &screen, const std::function<QQuickItem *()> &scope = {},
                          bool expectStops = true);
    void checkSelection(const QString &prefix, const QString &currentRoute);
    void waitForNavigation();
    QQuickItem *find(const QString &name) const
    {
        return root() && root()->window ? findQuickItem(root()->window->contentItem(), name, true) : nullptr;
    }
    /// The root of this test: scripted (sign-in and shell) or against the stand-in service.
    SignInRoot *root() const { return m_account ? static_cast<SignInRoot *>(m_account.get()) : m_root.get(); }

    std::unique_ptr<SignInRoot> m_root;
    std::unique_ptr<AccountRoot> m_account;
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
    m_account.reset();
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
    QQuickWindow *window = root()->window;
    QList<QQuickItem *> stops;
    QList<QQuickItem *> unreachable;
    QList<QQuickItem *> clickOnly;
    tabStops(scope ? scope : window->contentItem(), stops, unreachable, clickOnly);
    QVERIFY2(!stops.isEmpty() || !expectStops, qPrintable(screen));
    for (QQuickItem *button : std::as_const(unreachable))
        QFAIL(qPrintable(screen + QStringLiteral(": the keyboard cannot reach ") + describe(button)));
    for (QQuickItem *item : std::as_const(clickOnly))
        QFAIL(qPrintable(screen + QStringLiteral(": a click opens, the keyboard cannot reach ") + describe(item)));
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
    const QList<QPointer<QQuickItem>> guarded(stops.cbegin(), stops.cend());
    QList<QPointer<QQuickItem>> visited;
    if (stops.isEmpty())
        return;
    // Lists make further cards as they scroll: the round ends where the
    // focus comes back to a control it passed, within a bounded number of keys.
    for (int i = 0; i < stops.size() + 200; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        QVERIFY2(focused, qPrintable(screen));
        if (visited.contains(focused))
            break;
        visited.append(focused);
        const QString where = screen + QStringLiteral(": ") + describe(focused);
        // The focus never goes where it cannot be seen (a list scrolls to show it).
        QVERIFY2(QTest::qWaitFor([focused] { return onScreen(focused); }, 2000),
                 qPrintable(where + QStringLiteral(" took the focus out of sight")));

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
    // Every stop of the tree was reached with Tab (a focus scope through the
    // item it hands the focus to); a list's cards that it let go of as it
    // scrolled on, or hid to use again for other rows, are no longer asked for.
    for (const QPointer<QQuickItem> &stop : std::as_const(guarded)) {
        if (!stop || !stop->isVisible())
            continue;
        const bool reached = std::any_of(visited.cbegin(), visited.cend(), [&stop](const QPointer<QQuickItem> &item) {
            return item && (item == stop || stop->isAncestorOf(item));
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
        // Each walk starts with no control focused, so that the first Tab shows a change
        // (on a page with one control, the focus the last walk left there would stay).
        m_root->window->contentItem()->forceActiveFocus(Qt::OtherFocusReason);
        if (QQuickItem *focused = m_root->window->activeFocusItem(); focused && focused->activeFocusOnTab())
            focused->setFocus(false);
        QVERIFY(!m_root->window->activeFocusItem() || !m_root->window->activeFocusItem()->activeFocusOnTab());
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
        // At the smallest window the rail scrolls its entries under a thin mark.
        QTest::addRow("%s, rail, 800x600", qPrintable(destination.path))
                << destination.path << QSize(800, 600) << "rail";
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
    // Its one button shows the focus on the navy of the light theme and on the dark theme's container.
    walkInBothThemes(QStringLiteral("completion page"));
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

void TestAccessibility::navigationKeepsItsEntriesAboveASnackBar_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sidebar");

    QTest::newRow("rail, 800x600") << QSize(800, 600) << false;
    QTest::newRow("rail, 1280x1000, entries fit") << QSize(1280, 1000) << false;
    QTest::newRow("sidebar, 1280x800") << QSize(1280, 800) << true;
}

// A message across the window's foot (a failed load, for one) hides none of
// the navigation's entries from a keyboard user: the last ones, reached with
// Tab while it shows or focused before it came, stand above it; once it has
// gone the entries take the whole height again.
void TestAccessibility::navigationKeepsItsEntriesAboveASnackBar()
{
    QFETCH(QSize, size);
    QFETCH(bool, sidebar);

    signInAsDeveloper(size);
    m_root->scope->get<NavRailExpandedNotifier>()->set(sidebar);
    waitForNavigation();
    QQuickItem *logout = find(sidebar ? QStringLiteral("drawerLogout") : QStringLiteral("railLogoutButton"));
    QQuickItem *privacy = find(sidebar ? QStringLiteral("drawerPrivacy") : QStringLiteral("railPrivacyButton"));
    QVERIFY(logout && privacy);
    QQuickWindow *window = m_root->window;
    const auto clearOfTheBar = [window](QQuickItem *item, qreal covered) {
        const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return onScreen(item) && place.bottom() <= window->height() - covered + 0.5;
    };
    // Focused before the message comes.
    logout->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(clearOfTheBar(logout, 0));

    SnackBarHost::Message message;
    message.text = QStringLiteral("Gagal mengambil daftar grup.");
    message.durationMs = 60000;
    QVERIFY(m_root->snackBars()->show(message));
    QTRY_VERIFY(m_root->snackBars()->coveredHeight() >= 48);
    const qreal covered = m_root->snackBars()->coveredHeight();
    QTRY_VERIFY2(clearOfTheBar(logout, covered), qPrintable(describe(logout)));
    privacy->forceActiveFocus(Qt::BacktabFocusReason);
    QTRY_VERIFY2(clearOfTheBar(privacy, covered), qPrintable(describe(privacy)));
    logout->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY2(clearOfTheBar(logout, covered), qPrintable(describe(logout)));

    m_root->snackBars()->hideCurrent();
    QTRY_COMPARE(m_root->snackBars()->coveredHeight(), 0.0);
    QQuickItem *foot = find(sidebar ? QStringLiteral("drawerVersion") : QStringLiteral("railScroller"));
    QVERIFY(foot);
    QTRY_COMPARE(foot->mapRectToScene(QRectF(0, 0, foot->width(), foot->height())).bottom(), qreal(window->height()));
    QVERIFY(clearOfTheBar(logout, 0));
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

// A list's margins lie outside its content: the first card is shown with the
// margin above it, the last one with the margin below it.
void TestAccessibility::focusScrollerReachesOverAListsMargins()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        ListView {
            width: 200; height: 100
            topMargin: 20; bottomMargin: 30
            model: 10
            delegate: Item { objectName: "row" + index; width: 200; height: 40 }
        })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto *list = qobject_cast<QQuickItem *>(object.get());
    QVERIFY2(list, qPrintable(component.errorString()));
    const auto row = [list](int index) { return findQuickItem(list, QStringLiteral("row%1").arg(index)); };
    QCOMPARE(list->property("contentY").toDouble(), -20.0);
    QCOMPARE(FocusScroller::bringIntoView(list, row(0)), -20.0);
    list->setProperty("contentY", 300.0);
    QTRY_VERIFY(row(9));
    // The last row with the focus's own margin below it, inside the list's margin.
    QCOMPARE(FocusScroller::bringIntoView(list, row(9)), 308.0);
    list->setProperty("contentY", 200.0);
    QTRY_VERIFY(row(3));
    QCOMPARE(FocusScroller::bringIntoView(list, row(3)), 112.0);
    QCOMPARE(list->property("contentY").toDouble(), 112.0);
}

namespace {

const QString kGroupScreens = QStringLiteral("features/group/presentation/");

// The stand-in's Maria reads in group 1 among others and is invited into
// groups 3 (ending within two hours) and 4.
constexpr int kMaria = 1;

bool pagerAtRest(QQuickItem *pager)
{
    auto *current = pager->property("currentItem").value<QQuickItem *>();
    return current && !pager->property("moving").toBool()
           && std::abs(current->x() - pager->property("contentX").toDouble()) < 0.5;
}

} // namespace

void TestAccessibility::openAs(int userId, QSize size, bool dark)
{
    m_account = std::make_unique<AccountRoot>();
    // The stand-in dates the groups' days from today.
    m_account->now = QDateTime::currentDateTime();
    m_account->scope->get<AppTheme>()->setAnimationDuration(0);
    m_account->scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    const std::optional<DemoUser> user = m_account->standIn->store().userById(userId);
    QVERIFY(user);
    m_account->storeSessionAt(m_account->standIn->store().createSession(userId), m_account->now, user->name,
                              user->phone, user->role);
    QVERIFY(m_account->build(size));
    QVERIFY2(m_account->waitForPage(QStringLiteral("dashboardScreen")), qPrintable(m_account->currentName()));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("dashboardGroupCard:1")), AccountRoot::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("pendingInvitationCard")), AccountRoot::waitMs);
}

// Group 1's page, pushed as a page of its own, at rest on the tab given
// (0 readings, 1 chat, 2 settings, 3 recap).
void TestAccessibility::openGroupPage(int tab)
{
    m_account->scope->get<AppNavigator>()->push(AppNavigator::pageUrl(kGroupScreens + "GroupDetailScreen.qml"),
                                                  { { "item", QStringLiteral("1") } });
    QVERIFY(m_account->waitForPage(QStringLiteral("groupDetailScreen")));
    // The pager shows once the group has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("groupDetailPager")), AccountRoot::waitMs);
    QQuickItem *pager = find(QStringLiteral("groupDetailPager"));
    QMetaObject::invokeMethod(m_account->currentPage(), "goToTab", Q_ARG(QVariant, tab));
    const QString content = tab == 0   ? QStringLiteral("readingCard:0")
                          : tab == 1 ? QStringLiteral("chatLines")
                          : tab == 2 ? QStringLiteral("groupSettingsScreen")
                                     : QStringLiteral("groupRecapScreen");
    QTRY_VERIFY2_WITH_TIMEOUT(pagerAtRest(pager) && onScreen(find(content)),
                              qPrintable(QStringLiteral("%1 at rest: %2, shown: %3, content x %4, current %5")
                                                 .arg(content)
                                                 .arg(pagerAtRest(pager))
                                                 .arg(bool(find(content)))
                                                 .arg(pager->property("contentX").toDouble())
                                                 .arg(pager->property("currentIndex").toInt())),
                              AccountRoot::waitMs);
    QVERIFY(QQuickTest::qWaitForPolish(m_account->window));
}

// A reading with its verses, opened with the mouse from the group page.
void TestAccessibility::openReadingPage()
{
    openGroupPage(0);
    if (QTest::currentTestFailed())
        return;
    // The first day's reading among the cards (an introduction has no verses).
    QQuickItem *card = nullptr;
    for (int index = 0; index < 4 && !card; ++index) {
        QQuickItem *candidate = find(QStringLiteral("readingCard:%1").arg(index));
        QVariant data = candidate ? candidate->property("modelData") : QVariant();
        if (data.metaType() == QMetaType::fromType<QJSValue>())
            data = data.value<QJSValue>().toVariant();
        const QVariantMap reading = data.toMap();
        if (reading.value("label").toString().startsWith(QLatin1String("Hari ke-"))
            && !reading.value("text").toString().isEmpty())
            card = candidate;
    }
    QVERIFY(card);
    const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
    QTest::mouseClick(m_account->window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QVERIFY(m_account->waitForPage(QStringLiteral("readingDetailScreen")));
    QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("verseTabMenu")), AccountRoot::waitMs);
}

void TestAccessibility::openSearchPage()
{
    m_account->scope->get<AppNavigator>()->push(
            AppNavigator::pageUrl(QStringLiteral("features/alkitab/presentation/screens/SearchScreen.qml")));
    QVERIFY(m_account->waitForPage(QStringLiteral("searchScreen")));
    QTRY_VERIFY(find(QStringLiteral("searchField")) && find(QStringLiteral("searchField"))->hasActiveFocus());
}

// Tabs on until an item whose name starts with `prefix` has the focus, as
// a keyboard user does; it is then on screen.
void TestAccessibility::tabTo(const QString &prefix)
{
    QQuickWindow *window = root()->window;
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        if (focused && focused->objectName().startsWith(prefix)) {
            QTRY_VERIFY2(onScreen(focused), qPrintable(describe(focused)));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("Tab never reaches ") + prefix));
}

void TestAccessibility::contentScreens_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("user");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dark");

    const QSize wide(1280, 800);
    const QSize phone(480, 800);
    QTest::newRow("dashboard with an invitation and groups") << "dashboard" << kMaria << wide << false;
    QTest::newRow("dashboard with an invitation and groups, dark") << "dashboard" << kMaria << wide << true;
    QTest::newRow("dashboard with an invitation and groups, phone") << "dashboard" << kMaria << phone << false;
    QTest::newRow("group page, readings") << "group:0" << kMaria << wide << false;
    QTest::newRow("group page, readings, dark, phone") << "group:0" << kMaria << phone << true;
    QTest::newRow("group page, chat") << "group:1" << kMaria << wide << false;
    QTest::newRow("group page, chat, dark") << "group:1" << kMaria << wide << true;
    QTest::newRow("group page, settings") << "group:2" << kMaria << wide << false;
    QTest::newRow("group page, recap") << "group:3" << kMaria << wide << false;
    QTest::newRow("group list with groups") << "/groups" << kMaria << QSize(1400, 900) << false;
    QTest::newRow("group list with groups, phone") << "/groups" << kMaria << phone << false;
    QTest::newRow("reading page") << "reading" << kMaria << wide << false;
    QTest::newRow("verse search") << "search" << kMaria << wide << false;
}

// Screens with content from the stand-in service: every card and row that
// a click opens takes the focus from Tab, and the focus stays where it can
// be seen.
void TestAccessibility::contentScreens()
{
    QFETCH(QString, screen);
    QFETCH(int, user);
    QFETCH(QSize, size);
    QFETCH(bool, dark);

    openAs(user, size, dark);
    if (QTest::currentTestFailed())
        return;
    if (screen.startsWith(QLatin1String("group:"))) {
        openGroupPage(screen.mid(6).toInt());
    } else if (screen == QLatin1String("/groups")) {
        QVERIFY(AppDestinations::goToDestination(screen, QStringLiteral("/dashboard")));
        QVERIFY(m_account->waitForPage(QStringLiteral("groupListScreen")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("groupCard:1")), AccountRoot::waitMs);
    } else if (screen == QLatin1String("reading")) {
        openReadingPage();
    } else if (screen == QLatin1String("search")) {
        openSearchPage();
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QQuickTest::qWaitForPolish(m_account->window));
    walkWithTheKeyboard(QString::fromLatin1(QTest::currentDataTag()));
}

void TestAccessibility::keyboardOpensCardsAndRows_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens");

    const QSize wide(1280, 800);
    const QSize phone(480, 800);
    QTest::newRow("invitation card, Return") << kMaria << wide << "dashboard" << "pendingInvitationCard"
                                             << int(Qt::Key_Return) << "invitationDetailScreen";
    QTest::newRow("invitation card, phone, Space") << kMaria << phone << "dashboard" << "pendingInvitationCard"
                                                   << int(Qt::Key_Space) << "invitationDetailScreen";
    QTest::newRow("group card, Space") << kMaria << wide << "dashboard" << "dashboardGroupCard:"
                                       << int(Qt::Key_Space) << "groupDetailScreen";
    QTest::newRow("group card, phone, Enter") << kMaria << phone << "dashboard" << "dashboardGroupCard:"
                                              << int(Qt::Key_Enter) << "groupDetailScreen";
    QTest::newRow("reading card, Return") << kMaria << wide << "group" << "readingCard:" << int(Qt::Key_Return)
                                          << "readingDetailScreen";
    QTest::newRow("group list card, phone, Return") << kMaria << phone << "/groups" << "groupCard:"
                                                    << int(Qt::Key_Return) << "masterDetailPage";
}

void TestAccessibility::keyboardOpensCardsAndRows()
{
    QFETCH(int, user);
    QFETCH(QSize, size);
    QFETCH(QString, from);
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(QString, opens);

    openAs(user, size);
    if (QTest::currentTestFailed())
        return;
    if (from == QLatin1String("group")) {
        openGroupPage(0);
    } else if (from == QLatin1String("/groups")) {
        QVERIFY(AppDestinations::goToDestination(from, QStringLiteral("/dashboard")));
        QVERIFY(m_account->waitForPage(QStringLiteral("groupListScreen")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("groupCard:1")), AccountRoot::waitMs);
    }
    if (QTest::currentTestFailed())
        return;
    tabTo(target);
    if (QTest::currentTestFailed())
        return;
    const int depth = m_account->depth();
    QTest::keyClick(m_account->window, Qt::Key(key));
    QVERIFY2(m_account->waitForPage(opens), qPrintable(m_account->currentName()));
    QCOMPARE(m_account->depth(), depth + 1);
}

void TestAccessibility::escapeAndAltLeftGoBack_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("backTo");

    const int escape = Qt::Key_Escape;
    const int left = Qt::Key_Left;
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    QTest::newRow("group page, Escape") << "group" << "" << escape << none << "dashboardScreen";
    QTest::newRow("group page, Alt+Left on a reading card") << "group" << "readingCard:0" << left << alt
                                                            << "dashboardScreen";
    QTest::newRow("reading page, Escape") << "reading" << "" << escape << none << "groupDetailScreen";
    QTest::newRow("reading page, Alt+Left on the menu button") << "reading" << "verseTabMenu" << left << alt
                                                               << "groupDetailScreen";
    QTest::newRow("verse search, Escape in the field") << "search" << "searchField" << escape << none
                                                       << "dashboardScreen";
    QTest::newRow("verse search, Alt+Left in the field") << "search" << "searchField" << left << alt
                                                         << "dashboardScreen";
    // Beside the group list the group has no back button: the keys leave it in place.
    QTest::newRow("group beside the list, Escape") << "/groups" << "readingCard:0" << escape << none
                                                   << "groupListScreen";
    QTest::newRow("group beside the list, Alt+Left") << "/groups" << "readingCard:0" << left << alt
                                                     << "groupListScreen";
}

void TestAccessibility::escapeAndAltLeftGoBack()
{
    QFETCH(QString, page);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, backTo);

    openAs(kMaria, QSize(1400, 900));
    if (QTest::currentTestFailed())
        return;
    if (page == QLatin1String("group")) {
        openGroupPage(0);
    } else if (page == QLatin1String("reading")) {
        openReadingPage();
    } else if (page == QLatin1String("search")) {
        openSearchPage();
    } else {
        QVERIFY(AppDestinations::goToDestination(page, QStringLiteral("/dashboard")));
        QVERIFY(m_account->waitForPage(QStringLiteral("groupListScreen")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("groupCard:1")), AccountRoot::waitMs);
        QQuickItem *card = find(QStringLiteral("groupCard:1"));
        QTest::mouseClick(m_account->window, Qt::LeftButton, Qt::NoModifier,
                          card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("readingCard:0")), AccountRoot::waitMs);
    }
    if (QTest::currentTestFailed())
        return;
    const int depth = m_account->depth();
    if (!focus.isEmpty()) {
        QQuickItem *item = find(focus);
        QVERIFY(item);
        item->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(item->hasActiveFocus());
    }
    QTest::keyClick(m_account->window, Qt::Key(key), modifiers);
    QVERIFY2(m_account->waitForPage(backTo), qPrintable(m_account->currentName()));
    if (page == QLatin1String("/groups")) {
        QCOMPARE(m_account->depth(), depth);
        QVERIFY(find(QStringLiteral("groupDetailScreen")));
    } else {
        QCOMPARE(m_account->depth(), depth - 1);
    }
}

void TestAccessibility::menuFromTheKeyboardOpensAtItsButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QSize>("size");

    QTest::newRow("Space") << int(Qt::Key_Space) << QSize(1280, 800);
    QTest::newRow("Return, phone") << int(Qt::Key_Return) << QSize(480, 800);
}

// The verse tab's menu, opened from the keyboard while the pointer rests in
// a far corner, stands under its button.
void TestAccessibility::menuFromTheKeyboardOpensAtItsButton()
{
    QFETCH(int, key);
    QFETCH(QSize, size);

    openAs(kMaria, size);
    if (QTest::currentTestFailed())
        return;
    openReadingPage();
    if (QTest::currentTestFailed())
        return;
    QQuickWindow *window = m_account->window;
    QTest::mouseMove(window, QPoint(2, size.height() - 2));
    QQuickItem *button = find(QStringLiteral("verseTabMenu"));
    QVERIFY(button);
    button->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(button->hasActiveFocus());
    QTest::keyClick(window, Qt::Key(key));

    QObject *menu = m_account->currentPage()->findChild<QObject *>(QStringLiteral("verseTabMenuPopup"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->property("opened").toBool());
    auto *content = menu->property("contentItem").value<QQuickItem *>();
    QVERIFY(content);
    QQuickItem *frame = content->parentItem();
    QVERIFY(frame);
    const QRectF below = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    const QRectF place = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    // Its top left corner at the button's lower left one (moved at most a
    // little to stay inside the window).
    QVERIFY2(std::abs(place.top() - below.bottom()) < 16 && place.left() <= below.right()
                     && place.right() >= below.left(),
             qPrintable(QStringLiteral("menu at %1,%2 for a button at %3,%4")
                                .arg(place.left()).arg(place.top()).arg(below.left()).arg(below.bottom())));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
