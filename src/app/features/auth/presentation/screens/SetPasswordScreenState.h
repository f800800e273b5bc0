#pragma once

#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AuthNotifier;

/// The set-password page's state: sets a new password for an account that
/// holds a fresh token. Two roads lead here, told apart by the name: after
/// an OTP verification only the token is given (afterwards the user signs
/// in), while the forced change of a temporary password also gives the name
/// and phone (afterwards the dashboard opens). A name given as an empty text
/// still means the forced change. That page cannot be left without saving.
class SetPasswordScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY tokenChanged)
    /// Text, or nothing (undefined or null) on the OTP road.
    Q_PROPERTY(QVariant name READ name WRITE setName NOTIFY nameChanged)
    /// Text, or nothing.
    Q_PROPERTY(QVariant phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool forced READ forced NOTIFY nameChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY nameChanged)
    Q_PROPERTY(QString title READ title NOTIFY nameChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY nameChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(bool confirmationHidden READ confirmationHidden NOTIFY confirmationHiddenChanged)
public:
    explicit SetPasswordScreenState(QObject *parent = nullptr);

    QString token() const { return m_token; }
    void setToken(const QString &token);
    QVariant name() const { return m_name; }
    void setName(const QVariant &name);
    QVariant phone() const { return m_phone; }
    void setPhone(const QVariant &phone);

    /// The forced change of a temporary password: a name was given.
    bool forced() const;
    bool canGoBack() const { return !forced(); }
    QString title() const;
    QString explanation() const;
    bool busy() const;
    bool passwordHidden() const { return m_passwordHidden; }
    bool confirmationHidden() const { return m_confirmationHidden; }

    Q_INVOKABLE void togglePasswordHidden();
    Q_INVOKABLE void toggleConfirmationHidden();
    /// "simpan password baru": starts `save` with both fields as typed.
    Q_INVOKABLE void submit(const QString &password, const QString &confirmation);
    /// The back button and the back key: closes the page unless the change
    /// is forced. True when the page was closed.
    Q_INVOKABLE bool goBack();

    QCoro::Task<> save(QString password, QString confirmation);

Q_SIGNALS:
    void tokenChanged();
    void nameChanged();
    void phoneChanged();
    void busyChanged();
    void passwordHiddenChanged();
    void confirmationHiddenChanged();

private:
    AuthNotifier *m_auth;
    QString m_token;
    QVariant m_name;
    QVariant m_phone;
    bool m_passwordHidden = true;
    bool m_confirmationHidden = true;
};
