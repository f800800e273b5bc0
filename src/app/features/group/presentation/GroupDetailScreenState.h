#pragma once

#include "core/network/HttpClient.h"
#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The state of a group's detail screen: for now the group's name, read
/// with GET "/groups/<id>" when the screen is shown.
class GroupDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY groupIdChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
public:
    explicit GroupDetailScreenState(QObject *parent = nullptr);

    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId);
    QString title() const { return m_title; }

Q_SIGNALS:
    void groupIdChanged();
    void titleChanged();

protected:
    QCoro::Task<> load() override;

private:
    QString m_groupId;
    QString m_title = QStringLiteral("Grup OVL");
    HttpClient m_client;
};
