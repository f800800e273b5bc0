/*
 * Runs a screen's load once QML has completed the object and again on `reload`, both through
 * `runLoad`, which clears the old error and raises `loading` before it awaits the subclass's
 * `load`.
 */
#include "ScreenState.h"

#include <QPointer>

ScreenState::ScreenState(QObject *parent)
    : QObject(parent)
{
}

void ScreenState::componentComplete()
{
    reload();
}

void ScreenState::reload()
{
    runLoad();
}

QCoro::Task<> ScreenState::load()
{
    // Makes this body a coroutine, so `runLoad` can await it like any override.
    co_return;
}

QCoro::Task<> ScreenState::runLoad()
{
    QPointer<ScreenState> self(this);
    setErrorMessage(QString());
    setLoading(true);
    auto loading = load();
    co_await loading;
    if (!self)
        co_return;
    setLoading(false);
}

void ScreenState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void ScreenState::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}
