#pragma once

#include "AuthState.h"
#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class AuthRepository;

/// The signed-in user's state for the screens: validates their input, runs
/// the account calls and publishes `AuthState`. Each call gives true on
/// success and false on failure, and never fails toward the caller; the
/// message to show is then in `error`. App-wide holder (`authProvider`).
class AuthNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(AuthNotifier)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY stateChanged)
    Q_PROPERTY(QString userPhone READ userPhone NOTIFY stateChanged)
    Q_PROPERTY(QString userProfilePicture READ userProfilePicture NOTIFY stateChanged)
public:
    explicit AuthNotifier(QObject *parent);
    /// Runs the calls through `repository` instead of the app's (tests).
    AuthNotifier(AuthRepository *repository, QObject *parent = nullptr);

    const AuthState &state() const { return m_state; }

    QCoro::Task<bool> login(QString phone, QString password);
    /// Registration ("register" is a C++ keyword).
    QCoro::Task<bool> registerUser(QString name, QString phone);
    QCoro::Task<bool> requestOtp(QString phone);
    QCoro::Task<bool> verifyOtp(QString code, QString phone);
    QCoro::Task<bool> setPassword(QString password, QString confirmation, QString token);
    QCoro::Task<bool> uploadProfilePicture(QString filePath);
    QCoro::Task<bool> deleteProfilePicture();

    /// The profile saved a new name and phone (and picture).
    void updateUserInfo(const QString &name, const QString &phone,
                        const std::optional<QString> &profilePicture = std::nullopt);

    /// Forgets everything about the last user: every road that ends a
    /// session calls it, so the next user never sees the previous one.
    void clear();

    bool isLoading() const { return m_state.isLoading; }
    QString errorText() const { return m_state.error.value_or(QString()); }
    QString userName() const { return m_state.lastVerifyResult ? m_state.lastVerifyResult->name : QString(); }
    QString userPhone() const { return m_state.lastVerifyResult ? m_state.lastVerifyResult->phone : QString(); }
    QString userProfilePicture() const
    {
        return m_state.lastVerifyResult ? m_state.lastVerifyResult->profilePicture.value_or(QString()) : QString();
    }

Q_SIGNALS:
    void stateChanged();
    /// A session ended (`clear`): holders of the user's own data empty themselves.
    void sessionEnded();

private:
    /// How a call's failure shows: whether it touches the error code and
    /// the wait, and the text of a failure that is not the account layer's.
    struct FailureRules
    {
        bool codes;
        bool wait;
        QString otherFailure;
    };

    static QCoro::Task<std::optional<VerifyOtpResult>> withoutResult(QCoro::Task<> call);
    static QCoro::Task<std::optional<VerifyOtpResult>> withResult(QCoro::Task<VerifyOtpResult> call);
    /// The state before a call: loading, the error cleared.
    void begin(bool clearErrorCode, bool clearRetryAfter);
    /// Awaits the call and sets the final state; true on success.
    QCoro::Task<bool> settle(QCoro::Task<std::optional<VerifyOtpResult>> call, FailureRules rules);
    void setState(const AuthState &state);
    /// The validation failure: shown as the error, loading off.
    bool refuse(const QString &message, bool clearErrorCode);

    AuthRepository *m_repository;
    AuthState m_state;
};
