#pragma once

#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The session actions of the drawer and the rail: the user's own sign-out
/// and the privacy policy. App-wide holder.
///
/// Sign-out asks for no confirmation. It logs the device out on the server
/// and revokes the session (failures there are ignored), forgets the stored
/// session and the signed-in user, puts the login page in place of every
/// page and says "Anda berhasil keluar.". When the secure storage refuses to
/// remove the session, the session still ends in this run, but the notice
/// says that it stays stored instead of claiming success. A second request
/// while one runs is dropped, so a double click signs out once with one notice.
class AppSessionActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(AppSessionActions)
    Q_PROPERTY(bool signingOut READ signingOut NOTIFY signingOutChanged)
public:
    static constexpr auto loggedOutNotice = "Anda berhasil keluar.";
    static constexpr auto sessionKeptNotice =
        "Sesi tidak dapat dihapus dari penyimpanan aman perangkat ini dan akan terbuka lagi saat aplikasi "
        "dimulai ulang. Periksa keyring Anda, lalu keluar lagi.";
    static constexpr auto urlLauncherChannel = "orvelia/url_launcher";

    // No default argument: Qt 6.4 would make a QML singleton that can be
    // default-constructed itself instead of asking `create` for the holder.
    explicit AppSessionActions(QObject* parent);

    /// The configured web address followed by "/privacy".
    static QString privacyPolicyUrl();

    bool signingOut() const { return m_signingOut; }

    /// Starts the sign-out (the drawer's and the rail's "Keluar").
    Q_INVOKABLE void performLogout();
    /// Opens the privacy page in the default browser; nothing happens when
    /// it cannot be opened.
    Q_INVOKABLE void openPrivacyPolicy();

    /// The sign-out; completes when the login page was asked for, or at
    /// once while another sign-out runs.
    QCoro::Task<> logout();
    /// The device's half of every road that ends a session: logs the
    /// device out and revokes the session on the server (failures only
    /// logged), removes the stored session, forgets the signed-in user and
    /// ends the realtime subscriptions. True when the secure storage let
    /// the session go. Never fails toward the caller.
    static QCoro::Task<bool> endDeviceSession();
    /// True when the desktop accepted the address.
    QCoro::Task<bool> launchPrivacyPolicy();

Q_SIGNALS:
    void signingOutChanged();

private:
    void setSigningOut(bool signingOut);

    bool m_signingOut = false;
};
