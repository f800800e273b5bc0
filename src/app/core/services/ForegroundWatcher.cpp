/*
 * Turns changes of the application state into resumed() with two flags, one for having been active
 * at all and one for having left since.
 */
#include "ForegroundWatcher.h"

#include <QGuiApplication>

ForegroundWatcher::ForegroundWatcher(QObject *parent)
    : QObject(parent)
{
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &ForegroundWatcher::applicationStateChanged);
    }
}

void ForegroundWatcher::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        // Copies m_wasActive, so inactive states before the first activation do not count as
        // leaving: Inactive, Active emits nothing, while Active, Inactive, Active emits once.
        m_away = m_wasActive;
        return;
    }
    const bool returning = m_wasActive && m_away;
    m_wasActive = true;
    m_away = false;
    if (returning)
        Q_EMIT resumed();
}
