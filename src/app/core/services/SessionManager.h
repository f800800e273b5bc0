#pragma once

#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>

/// The one path that ends a session the server has rejected: it signs the
/// device out on the server, forgets the stored session, puts the login page
/// in place of every open page and says why.
///
/// Single-flight: a call while a sign-out runs, or within 800 ms after it
/// ended, returns at once without effect, so a burst of rejected requests
/// ends in one sign-out. The app-wide instance (`sessionManagerProvider`) is
/// `SessionManager::instance()`.
class SessionManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
public:
    static constexpr int holdOffMs = 800;
    static constexpr auto expiredNotice = "Sesi Anda telah berakhir. Silakan masuk kembali.";
    /// The notice's colours: white bold text on deep orange.
    static constexpr unsigned noticeBackground = 0xFFBF360C;

    explicit SessionManager(QObject *parent = nullptr);

    static SessionManager *instance();
    /// The login page of the app's QML module.
    static QUrl loginPageUrl();

    bool isBusy() const { return m_busy; }

    /// Completes when the sign-out is over and the hold-off has passed, or at
    /// once while one runs. Callers usually start it without waiting.
    QCoro::Task<> handleSessionExpired();

    /// What a 401 to a request sent with `sentToken` (empty: none) leads to:
    /// the sign-out above when that token is still the stored one or no
    /// session is stored; nothing when another session was stored since (a
    /// late answer to a request of an earlier session or from before a
    /// sign-in must not end the session of the user now signed in). Every
    /// 401 goes through here. True when it took the sign-out path, false
    /// when the answer was ignored.
    QCoro::Task<bool> handleUnauthorized(QString sentToken);

    /// The token of an "Authorization: Bearer …" value; empty for another scheme or none.
    static QString bearerTokenOf(const QByteArray &authorization);

Q_SIGNALS:
    void busyChanged();

private:
    void setBusy(bool busy);

    bool m_busy = false;
};
