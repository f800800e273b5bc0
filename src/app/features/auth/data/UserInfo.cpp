/*
 * Maps the service's user object to plain texts: a missing id, name or phone becomes empty and a
 * missing role "member", while a missing picture stays absent.
 */
#include "UserInfo.h"

#include "core/utils/JsonText.h"
#include "core/utils/UserRoles.h"

UserInfo UserInfo::fromJson(const QJsonObject &json)
{
    UserInfo user;
    user.id = jsonTextOr(json.value(QLatin1String("id")), QString());
    user.name = jsonTextOr(json.value(QLatin1String("name")), QString());
    user.phone = jsonTextOr(json.value(QLatin1String("phone")), QString());
    user.role = jsonTextOr(json.value(QLatin1String("role")), UserRoles::member);
    user.profilePicture = jsonText(json.value(QLatin1String("profile_picture")));
    return user;
}
