#pragma once

#include <QObject>

/// Tells when the application comes back to the foreground: it becomes
/// active again after having been active once and then left (another window
/// took the focus, the window was minimised). The first activation after
/// start is not a return.
class ForegroundWatcher : public QObject
{
    Q_OBJECT
public:
    /// Follows the GUI application's state when there is one.
    explicit ForegroundWatcher(QObject *parent = nullptr);

    void applicationStateChanged(Qt::ApplicationState state);

Q_SIGNALS:
    void resumed();

private:
    bool m_wasActive = false;
    bool m_away = false;
};
