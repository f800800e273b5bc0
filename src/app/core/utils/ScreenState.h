#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>

/// Base of a screen's state object: the C++ half of a screen, made by the
/// screen's QML file, that holds every decision and loads the screen's data
/// when the screen is first shown.
///
/// Loading runs as a coroutine. Requests still running when the screen closes
/// are not cancelled, so after every `co_await` a subclass first checks a
/// `QPointer` to itself and drops the result when the screen is gone:
///
///     QPointer<MyState> self(this);
///     auto fetching = api.fetch();
///     const Reply reply = co_await fetching;
///     if (!self) co_return;
///
/// Coroutine rule of this code base: nothing inside a `co_await` expression
/// may be a temporary with a non-trivial destructor. GCC 12 can destroy such
/// a temporary twice (a task, an awaiter, a QString or QVariantMap built for
/// an argument), which corrupts the heap long after the call. Build the
/// awaitable and its arguments as named locals first, then `co_await` the
/// local; `co_await std::move(task)` of a named task is fine as well.
class ScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
public:
    explicit ScreenState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString errorMessage() const { return m_errorMessage; }

    /// Loads again (pull to refresh, "Coba lagi").
    Q_INVOKABLE void reload();

    void classBegin() override {}
    /// The screen is shown: the first load starts here.
    void componentComplete() override;

Q_SIGNALS:
    void loadingChanged();
    void errorMessageChanged();

protected:
    /// The screen's data load. The default loads nothing.
    virtual QCoro::Task<> load();

    void setLoading(bool loading);
    void setErrorMessage(const QString &message);

private:
    QCoro::Task<> runLoad();

    bool m_loading = false;
    QString m_errorMessage;
};
