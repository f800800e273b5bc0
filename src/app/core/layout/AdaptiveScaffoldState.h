#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class CurrentUserRole;
class NavRailExpandedNotifier;

/// The decisions of `AdaptiveScaffold`, the frame of every top-level page:
/// which navigation the window width and the rail flag call for, which
/// destinations the user's role offers and which of them is current, and
/// where the floating action button stands.
///
/// Below 600 the page gets the sliding drawer; from 600 the icon rail, or
/// the 280-pixel sidebar while the rail is expanded. The start side belongs
/// to the navigation on wide windows, so a button asked for at "startFloat"
/// moves to "endFloat" there.
class AdaptiveScaffoldState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(QString currentRoute READ currentRoute WRITE setCurrentRoute NOTIFY currentRouteChanged)
    Q_PROPERTY(QString fabLocation READ fabLocation WRITE setFabLocation NOTIFY fabLocationChanged)
    Q_PROPERTY(Navigation navigation READ navigation NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(bool showsRail READ showsRail NOTIFY layoutChanged)
    Q_PROPERTY(bool showsSidebar READ showsSidebar NOTIFY layoutChanged)
    Q_PROPERTY(double navigationWidth READ navigationWidth NOTIFY layoutChanged)
    Q_PROPERTY(QString effectiveFabLocation READ effectiveFabLocation NOTIFY layoutChanged)
    Q_PROPERTY(FabAlignment fabAlignment READ fabAlignment NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList destinations READ destinations NOTIFY destinationsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY destinationsChanged)
public:
    enum Navigation { Drawer, Rail, Sidebar };
    Q_ENUM(Navigation)
    /// Where the floating action button stands along the bottom edge.
    enum FabAlignment { FabStart, FabCenter, FabEnd };
    Q_ENUM(FabAlignment)

    static constexpr double railWidth = 80;
    static constexpr double sidebarWidth = 280;
    static inline const QString startFloat = QStringLiteral("startFloat");
    static inline const QString endFloat = QStringLiteral("endFloat");
    static inline const QString centerFloat = QStringLiteral("centerFloat");

    explicit AdaptiveScaffoldState(QObject* parent = nullptr);

    static Navigation navigationFor(double windowWidth, bool railExpanded);
    static double navigationWidthOf(Navigation navigation);
    /// The location a floating action button asked for `requested` takes.
    static QString fabLocationFor(Navigation navigation, const QString& requested);
    /// "startFloat" and "centerFloat" by their names; anything else at the end.
    static FabAlignment alignmentOf(const QString& location);

    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    QString currentRoute() const { return m_currentRoute; }
    void setCurrentRoute(const QString& route);
    QString fabLocation() const { return m_fabLocation; }
    void setFabLocation(const QString& location);

    Navigation navigation() const { return m_navigation; }
    bool compact() const { return m_navigation == Drawer; }
    bool showsRail() const { return m_navigation == Rail; }
    bool showsSidebar() const { return m_navigation == Sidebar; }
    double navigationWidth() const { return navigationWidthOf(m_navigation); }
    QString effectiveFabLocation() const { return fabLocationFor(m_navigation, m_fabLocation); }
    FabAlignment fabAlignment() const { return alignmentOf(effectiveFabLocation()); }
    /// The rail's entries for the current role (see `AppDestinations::entriesFor`).
    QVariantList destinations() const;
    int selectedIndex() const;

    /// Expands a collapsed rail or collapses the sidebar.
    Q_INVOKABLE void toggleRail();
    /// The rail's choice: the destination's page in place of this one.
    Q_INVOKABLE bool goTo(const QString& path);

Q_SIGNALS:
    void windowWidthChanged();
    void currentRouteChanged();
    void fabLocationChanged();
    void layoutChanged();
    void destinationsChanged();

private:
    void updateNavigation();
    QString role() const;

    CurrentUserRole* m_role = nullptr;
    NavRailExpandedNotifier* m_rail = nullptr;
    QString m_shownRole;
    double m_windowWidth = 0;
    QString m_currentRoute;
    QString m_fabLocation;
    Navigation m_navigation = Drawer;
};
