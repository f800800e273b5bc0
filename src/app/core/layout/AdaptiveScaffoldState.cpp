/*
 * Turns the window width, the rail flag, the user's role and the current route into the values the
 * page frame binds to. Inputs arrive through the setters and through signals of two objects taken
 * from the application scope; the derived navigation is stored, while the button's place and the
 * destinations are computed on reading. Changes are announced through two shared signals, one for
 * layout and one for destinations, so a new derived property has to be covered by one of them.
 */
#include "AdaptiveScaffoldState.h"

#include "AppDestinations.h"
#include "NavRailExpandedNotifier.h"
#include "WindowSize.h"
#include "core/utils/AppScope.h"
#include "features/auth/presentation/providers/CurrentUserRole.h"

AdaptiveScaffoldState::AdaptiveScaffoldState(QObject* parent)
    : QObject(parent)
{
    // Without a scope both pointers stay null: the role is then "member", the rail counts as
    // collapsed and toggling does nothing.
    if (AppScope* scope = AppScope::current()) {
        m_role = scope->get<CurrentUserRole>();
        m_rail = scope->get<NavRailExpandedNotifier>();
        m_shownRole = m_role->role();
        // The role holder also signals when a computation ends unchanged;
        // the rail is rebuilt only for a different role.
        connect(m_role, &CurrentUserRole::roleChanged, this, [this] {
            if (m_role->role() == m_shownRole)
                return;
            m_shownRole = m_role->role();
            Q_EMIT destinationsChanged();
        });
        connect(m_rail, &NavRailExpandedNotifier::expandedChanged, this,
            &AdaptiveScaffoldState::updateNavigation);
    }
    updateNavigation();
}

AdaptiveScaffoldState::Navigation AdaptiveScaffoldState::navigationFor(double windowWidth, bool railExpanded)
{
    // Width is decided first, so an expanded rail has no effect on a compact window. At 800 the
    // flag chooses between Rail, 80 wide, and Sidebar, 280 wide.
    if (WindowSize::of(windowWidth) == WindowSize::Compact)
        return Drawer;
    return railExpanded ? Sidebar : Rail;
}

double AdaptiveScaffoldState::navigationWidthOf(Navigation navigation)
{
    switch (navigation) {
    case Rail:
        return railWidth;
    case Sidebar:
        return sidebarWidth;
    // The drawer slides over the page and takes no width from it.
    case Drawer:
        break;
    }
    return 0;
}

QString AdaptiveScaffoldState::fabLocationFor(Navigation navigation, const QString& requested)
{
    if (navigation != Drawer && requested == startFloat)
        return endFloat;
    return requested;
}

AdaptiveScaffoldState::FabAlignment AdaptiveScaffoldState::alignmentOf(const QString& location)
{
    if (location == startFloat)
        return FabStart;
    if (location == centerFloat)
        return FabCenter;
    return FabEnd;
}

void AdaptiveScaffoldState::setWindowWidth(double width)
{
    if (qFuzzyCompare(m_windowWidth, width))
        return;
    m_windowWidth = width;
    Q_EMIT windowWidthChanged();
    updateNavigation();
}

void AdaptiveScaffoldState::setCurrentRoute(const QString& route)
{
    if (m_currentRoute == route)
        return;
    m_currentRoute = route;
    Q_EMIT currentRouteChanged();
    // The selected entry and its index depend on the route, and both notify through this signal.
    Q_EMIT destinationsChanged();
}

void AdaptiveScaffoldState::setFabLocation(const QString& location)
{
    if (m_fabLocation == location)
        return;
    m_fabLocation = location;
    Q_EMIT fabLocationChanged();
    // The effective location and the alignment derive from this value but notify through
    // layoutChanged.
    Q_EMIT layoutChanged();
}

QString AdaptiveScaffoldState::role() const
{
    // Gives the role last announced, not the holder's live one, so the list changes together with
    // its signal.
    return m_role ? m_shownRole : QStringLiteral("member");
}

QVariantList AdaptiveScaffoldState::destinations() const
{
    return AppDestinations::entriesFor(role(), m_currentRoute);
}

int AdaptiveScaffoldState::selectedIndex() const
{
    return AppDestinations::indexOf(role(), m_currentRoute);
}

void AdaptiveScaffoldState::toggleRail()
{
    if (m_rail)
        m_rail->toggle();
}

bool AdaptiveScaffoldState::goTo(const QString& path)
{
    return AppDestinations::goToDestination(path, m_currentRoute);
}

void AdaptiveScaffoldState::updateNavigation()
{
    const Navigation next = navigationFor(m_windowWidth, m_rail && m_rail->expanded());
    // Widths within one class, such as 700 and then 900, cause no layout signal. The same holds
    // for the constructor's call, since width 0 gives the initial Drawer.
    if (next == m_navigation)
        return;
    m_navigation = next;
    Q_EMIT layoutChanged();
}
