/*
 * Builds the signed-in result from a reply and makes changed copies of it. Token and user object
 * are checked before the result is returned, so a caller that gets one has a usable token; a bad
 * reply ends in FormatError.
 */
#include "VerifyOtpResult.h"

#include "UserInfo.h"
#include "core/utils/JsonText.h"

#include <algorithm>

VerifyOtpResult VerifyOtpResult::fromJson(const QJsonObject &data)
{
    VerifyOtpResult result;
    // Only a JSON text is a token: false, {} or 12 would otherwise be stored
    // and sent as "Bearer false". Blanks and control characters cannot go
    // into a header either.
    const QJsonValue token = data.value(QLatin1String("token"));
    result.token = token.isString() ? token.toString() : QString();
    // trimmed() serves this test only; an accepted token is kept exactly as it came.
    const bool unusable = result.token.trimmed().isEmpty()
        || std::any_of(result.token.cbegin(), result.token.cend(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (unusable)
        throw FormatError(QStringLiteral("Token tidak ditemukan dalam respons."));
    const QJsonValue user = data.value(QLatin1String("user"));
    // An empty object passes, and its fields then take the defaults of UserInfo.
    if (!user.isObject())
        throw FormatError(QStringLiteral("Data pengguna tidak valid."));
    const UserInfo info = UserInfo::fromJson(user.toObject());
    result.id = info.id;
    result.name = info.name;
    result.phone = info.phone;
    result.role = info.role;
    result.profilePicture = info.profilePicture;
    // Only the JSON value true counts; 1 or "true" leaves the flag off.
    result.mustChangePassword = data.value(QLatin1String("must_change_password")) == QJsonValue(true);
    return result;
}

VerifyOtpResult VerifyOtpResult::copyWith(const QString &name, const QString &phone,
                                          const std::optional<QString> &picture) const
{
    VerifyOtpResult copy = *this;
    copy.name = name;
    copy.phone = phone;
    // Without a picture the old one stays, so a copy cannot remove it.
    if (picture)
        copy.profilePicture = picture;
    return copy;
}
