#pragma once

#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/// The dashboard's state: the signed-in user it greets. The page is opened
/// with the name and phone of a sign-in, or without them (after the splash,
/// from the navigation); when either is missing both come from the last
/// sign-in of this run, else from the stored session.
class DashboardScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    /// Text, or nothing (undefined or null).
    Q_PROPERTY(QVariant name READ name WRITE setName NOTIFY inputChanged)
    /// Text, or nothing.
    Q_PROPERTY(QVariant phone READ phone WRITE setPhone NOTIFY inputChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    Q_PROPERTY(QString userPhone READ userPhone NOTIFY userChanged)
public:
    explicit DashboardScreenState(QObject *parent = nullptr);

    QVariant name() const { return m_name; }
    void setName(const QVariant &name);
    QVariant phone() const { return m_phone; }
    void setPhone(const QVariant &phone);

    QString userName() const { return m_userName; }
    QString userPhone() const { return m_userPhone; }

    /// Shown: loads, then, after the first frame, opens a join code that a
    /// link parked while nobody was signed in.
    void componentComplete() override;

    /// "Gabung": the join screen as a page of its own.
    Q_INVOKABLE void openJoinScreen();

Q_SIGNALS:
    void inputChanged();
    void userChanged();

protected:
    QCoro::Task<> load() override;

private:
    void showUser(const QString &name, const QString &phone);

    QVariant m_name;
    QVariant m_phone;
    QString m_userName;
    QString m_userPhone;
};
