#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// Opens "Statistik Anggota" for one member of a group, from the group's
/// recap rows and its settings' member list alike.
namespace member_statistics {

/// The page's properties: "groupId", "userId" (the user id in text form),
/// and "name" and "profilePicture" in text form when given. Nothing (an
/// empty map) when the user id is missing or empty: such a row opens
/// nothing.
QVariantMap pageProperties(const QString &groupId, const QVariant &userId, const QVariant &name,
                           const QVariant &profilePicture);

/// Pushes the page; false when nothing was opened.
bool open(const QString &groupId, const QVariant &userId, const QVariant &name, const QVariant &profilePicture);

} // namespace member_statistics

/// `member_statistics::open` for QML: `MemberStatisticsLauncher.open(groupId,
/// user.id, user.name, user.profile_picture)`.
class MemberStatisticsLauncher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit MemberStatisticsLauncher(QObject *parent = nullptr);

    Q_INVOKABLE static bool open(const QString &groupId, const QVariant &userId, const QVariant &name = {},
                                 const QVariant &profilePicture = {});
    /// A map of "groupId", "userId", "name" and "profilePicture" (as the
    /// group settings' member actions hand it over).
    Q_INVOKABLE static bool openWith(const QVariantMap &properties);
};
