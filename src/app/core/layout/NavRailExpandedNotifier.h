#pragma once

#include "core/utils/AppScope.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// Whether the navigation of wide windows is the 280-pixel sidebar
/// (expanded) or the icon rail (collapsed). One flag for the whole app,
/// remembered across starts: start-up reads the saved flag and supplies it
/// to the scope as `initialKey`; every change is written at once under
/// "nav_rail_expanded". App-wide holder.
class NavRailExpandedNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(NavRailExpandedNotifier)
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
public:
    static inline const QString settingsKey = QStringLiteral("nav_rail_expanded");
    /// The scope value under which start-up supplies the saved flag.
    static inline const QString initialKey = QStringLiteral("initialNavRailExpanded");

    // No default argument: Qt 6.4 would make a QML singleton that can be
    // default-constructed itself instead of asking `create` for the holder.
    explicit NavRailExpandedNotifier(QObject* parent);

    bool expanded() const { return m_expanded; }

    /// Puts the flag in force at once, then stores it. A failing write is
    /// logged only: the flag stays in force for this run.
    Q_INVOKABLE void set(bool expanded);
    Q_INVOKABLE void toggle() { set(!m_expanded); }

Q_SIGNALS:
    void expandedChanged();

private:
    bool m_expanded = false;
};

/// Reads the saved flag once at start-up; false when none is saved. A
/// preference store that cannot be read throws std::runtime_error.
bool loadSavedNavRailExpanded();
