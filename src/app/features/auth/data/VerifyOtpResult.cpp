#include "VerifyOtpResult.h"

#include "UserInfo.h"
#include "core/utils/JsonText.h"

VerifyOtpResult VerifyOtpResult::fromJson(const QJsonObject &data)
{
    VerifyOtpResult result;
    result.token = jsonTextOr(data.value(QLatin1String("token")), QString());
    if (result.token.isEmpty())
        throw FormatError(QStringLiteral("Token tidak ditemukan dalam respons."));
    const QJsonValue user = data.value(QLatin1String("user"));
    if (!user.isObject())
        throw FormatError(QStringLiteral("Data pengguna tidak valid."));
    const UserInfo info = UserInfo::fromJson(user.toObject());
    result.id = info.id;
    result.name = info.name;
    result.phone = info.phone;
    result.role = info.role;
    result.profilePicture = info.profilePicture;
    result.mustChangePassword = data.value(QLatin1String("must_change_password")) == QJsonValue(true);
    return result;
}

VerifyOtpResult VerifyOtpResult::copyWith(const QString &name, const QString &phone,
                                          const std::optional<QString> &picture) const
{
    VerifyOtpResult copy = *this;
    copy.name = name;
    copy.phone = phone;
    if (picture)
        copy.profilePicture = picture;
    return copy;
}
