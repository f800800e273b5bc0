/*
 * Keeps the flag in memory for readers and writes it through to QSettings on every set. The saved
 * value is read by a separate function, and the constructor takes its start value from the app
 * scope.
 */
#include "NavRailExpandedNotifier.h"

#include <QDebug>
#include <QSettings>

#include <stdexcept>

NavRailExpandedNotifier::NavRailExpandedNotifier(QObject* parent)
    : QObject(parent)
{
    // Read once, without observing: later changes come only through set().
    if (AppScope* scope = AppScope::current())
        m_expanded = scope->supplied(initialKey, false).toBool();
}

void NavRailExpandedNotifier::set(bool expanded)
{
    if (m_expanded != expanded) {
        m_expanded = expanded;
        Q_EMIT expandedChanged();
    }
    // Written even when the flag is unchanged, so setting it again retries a failed write.
    QSettings settings;
    settings.setValue(settingsKey, expanded);
    // Forces the write now, so that status() can report its failure.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning().noquote()
            << "[Layout] The navigation rail state could not be stored; it applies to this run only.";
}

bool loadSavedNavRailExpanded()
{
    QSettings settings;
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error("the preference store could not be read");
    return settings.value(NavRailExpandedNotifier::settingsKey, false).toBool();
}
