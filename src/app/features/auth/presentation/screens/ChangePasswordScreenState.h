#pragma once

#include "core/network/ScreenHttpClient.h"
#include "core/utils/ScreenState.h"

#include <QtQml/qqmlregistration.h>

/// Changes the signed-in user's password in two steps: the service first
/// verifies the current password, then the new one is sent twice together
/// with the current one. "Lupa Password?" proves the account's number with
/// a code instead. The page closes with true after a change by either road.
class ChangePasswordScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool verified READ verified NOTIFY verifiedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:

    explicit ChangePasswordScreenState(QObject *parent = nullptr);

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    bool verified() const { return m_verified; }
    bool busy() const { return m_busy; }

    /// "Verifikasi Password".
    Q_INVOKABLE void verifyCurrentPassword(const QString &password);
    /// "Simpan Password Baru".
    Q_INVOKABLE void submitNewPassword(const QString &password, const QString &confirmation);
    /// "Lupa Password?".
    Q_INVOKABLE void forgotPassword();
    /// The back arrow: closes without a result.
    Q_INVOKABLE void goBack();

    QCoro::Task<> verify(QString password);
    QCoro::Task<> change(QString password, QString confirmation);
    QCoro::Task<> resetByCode();

Q_SIGNALS:
    void phoneChanged();
    void verifiedChanged();
    void busyChanged();

private:
    void setBusy(bool busy);

    ScreenHttpClient m_httpClient;
    QString m_phone;
    /// The current password as verified; sent again with the change.
    QString m_currentPassword;
    bool m_verified = false;
    bool m_busy = false;
};
