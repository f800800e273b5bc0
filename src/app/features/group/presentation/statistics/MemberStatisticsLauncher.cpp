/*
 * Turns loosely typed QML values into page properties and pushes the statistics page with them.
 * Both QML entry points end in member_statistics::open, which takes an empty property map from
 * pageProperties as the sign that there is no one to show. It then needs an app scope and a
 * navigator with a current state, and otherwise returns false.
 */
#include "MemberStatisticsLauncher.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"

#include <QJsonValue>

namespace {

const auto kPage = "features/group/presentation/statistics/MemberStatisticsScreen.qml";

std::optional<QString> textOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return jsonText(QJsonValue::fromVariant(value));
}

} // namespace

namespace member_statistics {

QVariantMap pageProperties(const QString &groupId, const QVariant &userId, const QVariant &name,
                           const QVariant &profilePicture)
{
    const std::optional<QString> user = textOf(userId);
    // A user id that is missing, has no text form or is empty text stops here, before any key is
    // set.
    if (!user || user->isEmpty())
        return {};
    QVariantMap properties { { QStringLiteral("groupId"), groupId }, { QStringLiteral("userId"), *user } };
    // The key is left out when there is no text, so the page can tell a missing name from an empty
    // one.
    if (const std::optional<QString> text = textOf(name))
        properties.insert(QStringLiteral("name"), *text);
    if (const std::optional<QString> text = textOf(profilePicture))
        properties.insert(QStringLiteral("profilePicture"), *text);
    return properties;
}

bool open(const QString &groupId, const QVariant &userId, const QVariant &name, const QVariant &profilePicture)
{
    const QVariantMap properties = pageProperties(groupId, userId, name, profilePicture);
    if (properties.isEmpty())
        return false;
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    if (!pages || !pages->hasCurrentState())
        return false;
    return pages->push(AppNavigator::pageUrl(QLatin1String(kPage)), properties);
}

} // namespace member_statistics

MemberStatisticsLauncher::MemberStatisticsLauncher(QObject *parent)
    : QObject(parent)
{
}

bool MemberStatisticsLauncher::open(const QString &groupId, const QVariant &userId, const QVariant &name,
                                    const QVariant &profilePicture)
{
    // The namespace is spelled out because a plain open would find this class's own method and
    // call itself.
    return member_statistics::open(groupId, userId, name, profilePicture);
}

bool MemberStatisticsLauncher::openWith(const QVariantMap &properties)
{
    // Keys missing from the map give invalid variants, which textOf treats as absent; without
    // "userId" nothing opens.
    return member_statistics::open(properties.value(QStringLiteral("groupId")).toString(),
                                   properties.value(QStringLiteral("userId")), properties.value(QStringLiteral("name")),
                                   properties.value(QStringLiteral("profilePicture")));
}
