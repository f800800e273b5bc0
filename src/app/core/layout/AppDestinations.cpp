/*
 * Keeps the one table of top-level pages and answers the navigation's questions from it: what a
 * role is offered, which entry is current and how to open one. The entries and the selected index
 * both come from the same role filter, so an index always fits the list built for the same role.
 * Opening a page looks its path up in the table and hands the page's address to the navigator of
 * the current scope.
 */
#include "AppDestinations.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/UserRoles.h"

#include <algorithm>

// Each restricted audience is put to its own role test, so whether a role sees both kinds of page
// depends on those two functions. Everyone leaves the switch and is visible without a test,
// whatever the role string holds.
bool AppDestination::isVisibleFor(const QString& role) const
{
    switch (audience) {
    case Audience::Admins:
        return isAdminRole(role);
    case Audience::Developers:
        return isDeveloperRole(role);
    case Audience::Everyone:
        break;
    }
    return true;
}

QUrl AppDestination::pageUrl() const
{
    return AppNavigator::pageUrl(pagePath);
}

// The keys are the names the QML side reads, so renaming one here means renaming it there.
// Selection is an exact comparison of paths: a route below a destination, such as "/groups/5",
// does not mark "/groups" as selected.
QVariantMap AppDestination::toVariant(const QString& currentRoute) const
{
    return {
        { QStringLiteral("path"), path },
        { QStringLiteral("label"), label },
        { QStringLiteral("icon"), icon },
        { QStringLiteral("selectedIcon"), selectedIcon },
        { QStringLiteral("selected"), path == currentRoute },
        { QStringLiteral("currentRoute"), currentRoute },
    };
}

const QList<AppDestination>& AppDestinations::all()
{
    using Audience = AppDestination::Audience;
    // Built on the first call and kept for the life of the process, which is what makes returning
    // a reference valid. The order here is the order shown. Fields are filled by position, and the
    // first five are text, so two of them swapped would still compile.
    static const QList<AppDestination> destinations {
        { QStringLiteral("/dashboard"), QStringLiteral("Dashboard"), QStringLiteral("dashboard"),
            QStringLiteral("dashboard"),
            QStringLiteral("features/daily_reading/presentation/DashboardScreen.qml"), Audience::Everyone },
        { QStringLiteral("/alkitab"), QStringLiteral("Alkitab"), QStringLiteral("book"),
            QStringLiteral("book"), QStringLiteral("features/alkitab/presentation/AlkitabScreen.qml"),
            Audience::Everyone },
        { QStringLiteral("/groups"), QStringLiteral("Grup OVL"), QStringLiteral("group"),
            QStringLiteral("group"), QStringLiteral("features/group/presentation/GroupListScreen.qml"),
            Audience::Everyone },
        { QStringLiteral("/admin/menu-readings"), QStringLiteral("Menu Bacaan"), QStringLiteral("menu_book"),
            QStringLiteral("menu_book"),
            QStringLiteral("features/menu_bacaan/presentation/MenuBacaanPage.qml"), Audience::Admins },
        { QStringLiteral("/admin/users"), QStringLiteral("Pengguna"), QStringLiteral("people"),
            QStringLiteral("people"),
            QStringLiteral("features/auth/presentation/screens/AdminUserManagementScreen.qml"),
            Audience::Admins },
        { QStringLiteral("/developer/system-parameters"), QStringLiteral("Parameter Sistem"),
            QStringLiteral("tune"), QStringLiteral("tune"),
            QStringLiteral("features/system_parameter/presentation/SystemParameterScreen.qml"),
            Audience::Developers },
        { QStringLiteral("/developer/never-logged-in"), QStringLiteral("Belum Pernah Login"),
            QStringLiteral("person_off"), QStringLiteral("person_off"),
            QStringLiteral("features/auth/presentation/screens/NeverLoggedInScreen.qml"),
            Audience::Developers },
        { QStringLiteral("/profile"), QStringLiteral("Profil Saya"), QStringLiteral("person"),
            QStringLiteral("person"), QStringLiteral("features/auth/presentation/screens/ProfileScreen.qml"),
            Audience::Everyone },
        { QStringLiteral("/feedback"), QStringLiteral("Kritik & Saran"), QStringLiteral("feedback"),
            QStringLiteral("feedback"),
            QStringLiteral("features/feedback/presentation/FeedbackListScreen.qml"), Audience::Everyone },
    };
    return destinations;
}

// Keeps the table's order and leaves no gaps, so positions shift with the role.
QList<AppDestination> AppDestinations::destinationsFor(const QString& role)
{
    QList<AppDestination> offered;
    for (const AppDestination& destination : all()) {
        if (destination.isVisibleFor(role))
            offered.append(destination);
    }
    return offered;
}

// Searches the whole table by exact path and returns a copy, or nothing for an unknown path.
std::optional<AppDestination> AppDestinations::find(const QString& path)
{
    const QList<AppDestination>& destinations = all();
    const auto it = std::find_if(destinations.cbegin(), destinations.cend(),
        [&path](const AppDestination& destination) { return destination.path == path; });
    if (it == destinations.cend())
        return std::nullopt;
    return *it;
}

QVariantList AppDestinations::entriesFor(const QString& role, const QString& currentRoute)
{
    QVariantList entries;
    for (const AppDestination& destination : destinationsFor(role))
        entries.append(destination.toVariant(currentRoute));
    return entries;
}

// The position counts only what the role is offered. "/profile" is eighth in the table, yet for a
// role that is neither admin nor developer it follows three entries and gives 3.
int AppDestinations::indexOf(const QString& role, const QString& currentRoute)
{
    const QList<AppDestination> offered = destinationsFor(role);
    for (qsizetype i = 0; i < offered.size(); ++i) {
        if (offered.at(i).path == currentRoute)
            return int(i);
    }
    // The route is no destination, or is one this role is not offered; no entry is selected then.
    return -1;
}

bool AppDestinations::goToDestination(const QString& path, const QString& currentRoute)
{
    // Choosing the page already open reports false and leaves it in place, instead of replacing it
    // with a fresh copy of itself.
    if (path == currentRoute)
        return false;
    const std::optional<AppDestination> destination = find(path);
    AppScope* scope = AppScope::current();
    if (!destination || !scope)
        return false;
    AppNavigator* navigator = scope->get<AppNavigator>();
    // Replacing needs a current page to take the place of, so the call ends here while the
    // navigator has none.
    if (!navigator->hasCurrentState())
        return false;
    // The navigator's own answer is passed on, so true comes only from here.
    return navigator->replace(destination->pageUrl(), {}, true);
}
