#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// One top-level page of the signed-in client: where it lives, how the
/// drawer and the rail show it, and who is offered it. Immutable.
struct AppDestination
{
    /// Who is offered a destination.
    enum class Audience {
        Everyone,
        /// Admins and developers.
        Admins,
        /// Developers only.
        Developers,
    };

    /// The route path; also the identity a page passes as its current route.
    QString path;
    /// Shown in the drawer and as the rail's tooltip.
    QString label;
    /// Material icon name, drawn from the outlined font while not current.
    QString icon;
    /// Material icon name, drawn from the filled font while current.
    QString selectedIcon;
    /// The page, a QML file of the app module, built without properties.
    QString pagePath;
    Audience audience = Audience::Everyone;

    bool isVisibleFor(const QString& role) const;
    QUrl pageUrl() const;
    /// The entry as QML sees it: path, label, icon, selectedIcon, selected,
    /// and the current route it was made for (for `goToDestination`).
    QVariantMap toVariant(const QString& currentRoute) const;

    bool operator==(const AppDestination&) const = default;
};

/// The fixed list of top-level pages, in the order of the drawer and the
/// rail, filtered by role; and the move from one of them to another, which
/// puts the chosen page in place of the current one at once.
class AppDestinations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    /// Every destination, in table order.
    static const QList<AppDestination>& all();
    /// The destinations offered to `role`, in table order.
    static QList<AppDestination> destinationsFor(const QString& role);
    static std::optional<AppDestination> find(const QString& path);

    /// `destinationsFor(role)` for QML, each entry marked `selected` when its
    /// path is `currentRoute`.
    Q_INVOKABLE static QVariantList entriesFor(const QString& role, const QString& currentRoute);
    /// The position of `currentRoute` among `role`'s destinations, or -1.
    Q_INVOKABLE static int indexOf(const QString& role, const QString& currentRoute);

    /// Puts the destination's page in place of every page on the app's
    /// navigator. Nothing happens, and false comes back, when `path` is the
    /// current route, names no destination, or there is no navigator.
    Q_INVOKABLE static bool goToDestination(const QString& path, const QString& currentRoute);
};
