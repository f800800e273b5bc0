/*
 * Checks the shell's rules by calling functions with the values of a table row and comparing the
 * answers; no window or engine is created. A slot ending in _data fills the table first, and Qt
 * Test then runs the slot of the same name once for each row. The destination tests look at one
 * ordered list in several forms: as objects, as maps for QML and as positions. The layout tests
 * pass widths and enum values, which travel through the tables as int. privacyAddress() changes
 * the shared settings and resets them afterwards.
 */
#include "core/config/AppEnv.h"
#include "core/layout/AdaptiveScaffoldState.h"
#include "core/layout/AppDestinations.h"
#include "core/widgets/AppDrawerState.h"
#include "core/widgets/AppSessionActions.h"

#include <QTest>

/// The shell's rules as tables: who is offered which destinations, which
/// navigation a width calls for, where the floating button stands, the
/// drawer's initials, pictures and version line, and the privacy address.
class TestShellRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void destinationsByRole_data();
    void destinationsByRole();
    void everyDestinationHasItsPage();
    void navigationByWidthAndRail_data();
    void navigationByWidthAndRail();
    void floatingButtonLocation_data();
    void floatingButtonLocation();
    void initials_data();
    void initials();
    void onlyWebPicturesAreLoaded_data();
    void onlyWebPicturesAreLoaded();
    void versionLine();
    void privacyAddress_data();
    void privacyAddress();
};

void TestShellRules::destinationsByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("paths");
    // The order is part of the rule. The entries for admins and developers go in before /profile,
    // so /profile and /feedback close all three lists.
    const QStringList everyone { "/dashboard", "/alkitab", "/groups", "/profile", "/feedback" };
    const QStringList admins { "/dashboard", "/alkitab", "/groups", "/admin/menu-readings", "/admin/users",
        "/profile", "/feedback" };
    // Developers get the admin entries as well as their own two: 5 + 2 + 2 = 9.
    const QStringList all { "/dashboard", "/alkitab", "/groups", "/admin/menu-readings", "/admin/users",
        "/developer/system-parameters", "/developer/never-logged-in", "/profile", "/feedback" };
    QTest::newRow("member") << "member" << everyone;
    QTest::newRow("moderator") << "moderator" << everyone;
    QTest::newRow("admin") << "admin" << admins;
    QTest::newRow("developer") << "developer" << all;
    // Roles compare exactly: anything else is offered what everyone sees.
    QTest::newRow("Admin (case)") << "Admin" << everyone;
    QTest::newRow("empty") << "" << everyone;
    QTest::newRow("unknown") << "superuser" << everyone;
}

void TestShellRules::destinationsByRole()
{
    QFETCH(QString, role);
    QFETCH(QStringList, paths);
    QStringList offered;
    for (const AppDestination& destination : AppDestinations::destinationsFor(role))
        offered.append(destination.path);
    QCOMPARE(offered, paths);

    // What QML gets: the same order, one entry selected at most.
    const QVariantList entries = AppDestinations::entriesFor(role, QStringLiteral("/feedback"));
    // Checked before the loop, which uses one index for both lists and must not run past the end
    // of the shorter one.
    QCOMPARE(entries.size(), paths.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QVariantMap entry = entries.at(i).toMap();
        QCOMPARE(entry.value("path").toString(), paths.at(i));
        QCOMPARE(entry.value("selected").toBool(), paths.at(i) == QLatin1String("/feedback"));
    }
    // /feedback closes the list of every role in the table, so its index is the size less one: 4
    // for a member with five paths.
    QCOMPARE(AppDestinations::indexOf(role, QStringLiteral("/feedback")), paths.size() - 1);
    QCOMPARE(AppDestinations::indexOf(role, QStringLiteral("/nowhere")), -1);
    // Positions are counted in the role's own list. A path that exists but is not offered to this
    // role gives -1, just like an unknown one.
    if (!paths.contains(QLatin1String("/admin/users")))
        QCOMPARE(AppDestinations::indexOf(role, QStringLiteral("/admin/users")), -1);
}

void TestShellRules::everyDestinationHasItsPage()
{
    // Labels and icons in the order of the developer's nine paths above. A new destination needs a
    // pair here at its own position.
    const QList<std::pair<QString, QString>> expected {
        { "Dashboard", "dashboard" },
        { "Alkitab", "book" },
        { "Grup OVL", "group" },
        { "Menu Bacaan", "menu_book" },
        { "Pengguna", "people" },
        { "Parameter Sistem", "tune" },
        { "Belum Pernah Login", "person_off" },
        { "Profil Saya", "person" },
        { "Kritik & Saran", "feedback" },
    };
    const QList<AppDestination>& all = AppDestinations::all();
    QCOMPARE(all.size(), expected.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        QCOMPARE(all.at(i).label, expected.at(i).first);
        QCOMPARE(all.at(i).icon, expected.at(i).second);
        // Selecting a destination does not change its icon, so both names have to be equal.
        QCOMPARE(all.at(i).selectedIcon, expected.at(i).second);
        // Only the beginning and the ending are checked for all entries; the one full address
        // compared is that of /dashboard below.
        QVERIFY(all.at(i).pageUrl().toString().startsWith(QLatin1String("qrc:/Orvelia/features/")));
        QVERIFY(all.at(i).pageUrl().toString().endsWith(QLatin1String(".qml")));
    }
    QCOMPARE(AppDestinations::find(QStringLiteral("/dashboard"))->pageUrl(),
        QUrl("qrc:/Orvelia/features/daily_reading/presentation/DashboardScreen.qml"));
    // Paths are matched as written. The trailing slash makes this another path, so find() gives
    // nothing.
    QVERIFY(!AppDestinations::find(QStringLiteral("/dashboard/")));
    // Without a navigator nothing moves.
    QVERIFY(!AppDestinations::goToDestination(QStringLiteral("/groups"), QStringLiteral("/dashboard")));
}

void TestShellRules::navigationByWidthAndRail_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<int>("navigation");
    QTest::addColumn<double>("navigationWidth");
    // The limit is 600 and the width is not rounded up to it. Below it the flag has no effect:
    // expanded here and collapsed in the row for 0 both give the drawer, which takes no width.
    QTest::newRow("599.9") << 599.9 << true << int(AdaptiveScaffoldState::Drawer) << 0.0;
    // 600 itself belongs to the wider layout. From there on the flag decides: collapsed gives the
    // rail of 80, expanded the sidebar of 280.
    QTest::newRow("600 collapsed") << 600.0 << false << int(AdaptiveScaffoldState::Rail) << 80.0;
    QTest::newRow("600 expanded") << 600.0 << true << int(AdaptiveScaffoldState::Sidebar) << 280.0;
    // A wide window does not open the sidebar by itself; the collapsed flag still gives the rail.
    QTest::newRow("1280 collapsed") << 1280.0 << false << int(AdaptiveScaffoldState::Rail) << 80.0;
    QTest::newRow("0") << 0.0 << false << int(AdaptiveScaffoldState::Drawer) << 0.0;
}

void TestShellRules::navigationByWidthAndRail()
{
    QFETCH(double, width);
    QFETCH(bool, expanded);
    QFETCH(int, navigation);
    QFETCH(double, navigationWidth);
    const auto result = AdaptiveScaffoldState::navigationFor(width, expanded);
    QCOMPARE(int(result), navigation);
    QCOMPARE(AdaptiveScaffoldState::navigationWidthOf(result), navigationWidth);
}

void TestShellRules::floatingButtonLocation_data()
{
    QTest::addColumn<int>("navigation");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("alignment");
    const int drawer = AdaptiveScaffoldState::Drawer;
    const int rail = AdaptiveScaffoldState::Rail;
    const int sidebar = AdaptiveScaffoldState::Sidebar;
    QTest::newRow("phone, start") << drawer << "startFloat"
                                  << "startFloat" << int(AdaptiveScaffoldState::FabStart);
    // The start side is taken by the navigation here, so a button asked for at the start goes to
    // the end. The same holds for the sidebar, while centre and end stay as requested.
    QTest::newRow("rail, start moves to end") << rail << "startFloat"
                                              << "endFloat" << int(AdaptiveScaffoldState::FabEnd);
    QTest::newRow("sidebar, start moves to end") << sidebar << "startFloat"
                                                 << "endFloat" << int(AdaptiveScaffoldState::FabEnd);
    QTest::newRow("rail, centre stays") << rail << "centerFloat"
                                        << "centerFloat" << int(AdaptiveScaffoldState::FabCenter);
    QTest::newRow("phone, end") << drawer << "endFloat"
                                << "endFloat" << int(AdaptiveScaffoldState::FabEnd);
    // The first step leaves an empty request empty, and the second turns it into the end position,
    // which is thus the default.
    QTest::newRow("none given") << drawer << ""
                                << "" << int(AdaptiveScaffoldState::FabEnd);
}

void TestShellRules::floatingButtonLocation()
{
    QFETCH(int, navigation);
    QFETCH(QString, requested);
    QFETCH(QString, location);
    QFETCH(int, alignment);
    // The two functions form a chain: the first may change the requested place, and the second
    // works on its result, not on the request.
    const QString effective
        = AdaptiveScaffoldState::fabLocationFor(AdaptiveScaffoldState::Navigation(navigation), requested);
    QCOMPARE(effective, location);
    QCOMPARE(int(AdaptiveScaffoldState::alignmentOf(effective)), alignment);
}

void TestShellRules::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // Outer blanks are dropped, then the first letter of each of the two words is taken and put in
    // upper case.
    QTest::newRow("blanks around two words") << "  anggota baru  "
                                             << "AB";
    QTest::newRow("one word") << "Ani"
                              << "A";
    // At most two initials: the third word adds nothing, so the result is MM and not MMS.
    QTest::newRow("three words") << "Maria Magdalena Siregar"
                                 << "MM";
    // With no word left to take a letter from, the fixed text OVL is used.
    QTest::newRow("blanks only") << "   "
                                 << "OVL";
    QTest::newRow("empty") << ""
                           << "OVL";
    // Splitting at each blank leaves an empty piece between the words. It has to be skipped, or
    // the second initial would be lost.
    QTest::newRow("two blanks inside") << "anggota  baru"
                                       << "AB";
    QTest::newRow("lower-case accented") << "élia ömer"
                                         << "ÉÖ";
    // This first character takes two QChars in UTF-16. Taking a single QChar would leave half a
    // pair, so the initial must be read as a whole code point.
    QTest::newRow("character outside the basic plane") << "\U0001D400lfa beta"
                                                       << "\U0001D400B";
}

void TestShellRules::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(AppDrawerState::initialsOf(name), initials);
}

void TestShellRules::onlyWebPicturesAreLoaded_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QUrl>("loaded");
    QTest::newRow("https") << "https://cdn.orvelia.id/u/7.jpg" << QUrl("https://cdn.orvelia.id/u/7.jpg");
    QTest::newRow("http") << "http://127.0.0.1:8000/storage/a.png"
                          << QUrl("http://127.0.0.1:8000/storage/a.png");
    // The scheme is accepted in either case. QUrl stores it in lower case, which is why the
    // expected address differs from the input.
    QTest::newRow("upper-case scheme")
        << "HTTPS://cdn.orvelia.id/a.png" << QUrl("https://cdn.orvelia.id/a.png");
    // The scheme must be http or https. For other addresses the answer is an empty QUrl, which
    // means that there is no picture to load; the path and the relative name below have no scheme
    // and end the same way.
    QTest::newRow("local file") << "file:///home/user/.ssh/id_rsa" << QUrl();
    QTest::newRow("bare path") << "/etc/passwd" << QUrl();
    QTest::newRow("relative") << "storage/a.png" << QUrl();
    QTest::newRow("resource") << "qrc:/Orvelia/MyApp.qml" << QUrl();
    QTest::newRow("data") << "data:image/png;base64,AAAA" << QUrl();
    // The right scheme is not enough: with three slashes the host is empty, and the address is
    // refused.
    QTest::newRow("no host") << "https:///a.png" << QUrl();
    QTest::newRow("empty") << "" << QUrl();
}

void TestShellRules::onlyWebPicturesAreLoaded()
{
    QFETCH(QString, picture);
    QFETCH(QUrl, loaded);
    QCOMPARE(AppDrawerState::safePictureUrl(picture), loaded);
    // A user without a stored picture gives no value at all, and the answer is the same as for
    // empty text. The check does not depend on the row.
    QCOMPARE(AppDrawerState::safePictureUrl(std::nullopt), QUrl());
}

void TestShellRules::versionLine()
{
    QCOMPARE(AppDrawerState::versionTextOf(QStringLiteral("1.4.0"), QStringLiteral("22")),
        QStringLiteral("Orvelia v1.4.0 (22)"));
    // With both parts empty the "v" and the brackets disappear too, and the name stands alone.
    QCOMPARE(AppDrawerState::versionTextOf(QString(), QString()), QStringLiteral("Orvelia"));
}

void TestShellRules::privacyAddress_data()
{
    QTest::addColumn<QString>("webBaseUrl");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << "https://orvelia.id"
                           << "https://orvelia.id/privacy";
    // One slash joins the two parts, whether or not the base address already ends in one.
    QTest::newRow("trailing slash") << "https://orvelia.id/"
                                    << "https://orvelia.id/privacy";
    // The path of the base is kept. Resolving "/privacy" against it as a URL would drop /app.
    QTest::newRow("with a path") << "https://talvero.id/app"
                                 << "https://talvero.id/app/privacy";
}

void TestShellRules::privacyAddress()
{
    QFETCH(QString, webBaseUrl);
    QFETCH(QString, address);
    // The settings are shared by the whole process, so this value lasts until reset() below.
    AppEnv::loadFromText(QStringLiteral("WEB_BASE_URL=") + webBaseUrl);
    QCOMPARE(AppSessionActions::privacyPolicyUrl(), address);
    AppEnv::reset();
}

// A core application is enough, because no window or item is created. Tests that show QML belong
// in a program with a full QTEST_MAIN.
QTEST_GUILESS_MAIN(TestShellRules)
#include "tst_shell_rules.moc"
