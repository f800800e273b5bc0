/*
 * Builds the two join-code records from a reply's object, one key at a time. A gap in the reply
 * does not stop the reading: the file-local helpers turn it into either a chosen default or an
 * empty optional, which keeps "not sent" apart from a value.
 */
#include "JoinCodeRecords.h"

#include "core/utils/JsonText.h"

namespace {

QString textOr(const QJsonObject &json, const char *key, const QString &fallback)
{
    return jsonTextOr(json.value(QLatin1String(key)), fallback);
}

std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    return jsonText(json.value(QLatin1String(key)));
}

} // namespace

JoinCodePreview JoinCodePreview::fromJson(const QJsonObject &json)
{
    JoinCodePreview preview;
    preview.code = textOr(json, "code", QString());
    // The default differs from "valid", so `isValid` is false for an empty reply.
    preview.status = textOr(json, "status", QStringLiteral("invalid"));
    preview.statusMessage = optionalText(json, "status_message");
    preview.groupId = textOr(json, "group_id", QString());
    preview.groupName = textOr(json, "group_name", QString());
    preview.description = optionalText(json, "description");
    preview.inviterName = optionalText(json, "inviter_name");
    return preview;
}

JoinCodeInfo JoinCodeInfo::fromJson(const QJsonObject &json)
{
    JoinCodeInfo info;
    info.displayCode = textOr(json, "display_code", QString());
    info.qrValue = textOr(json, "qr_value", QString());
    info.shareUrl = textOr(json, "share_url", QString());
    info.status = textOr(json, "status", QStringLiteral("active"));
    const QJsonValue singleUse = json.value(QLatin1String("single_use"));
    info.singleUse = singleUse.isBool() && singleUse.toBool();
    bool ok = false;
    // Going through text accepts 3 and "3" alike; "2.5" or an absent key fails the conversion and
    // leaves 0.
    const int uses = textOr(json, "uses_count", QString()).toInt(&ok, 10);
    info.usesCount = ok ? uses : 0;
    info.usedByName = optionalText(json, "used_by_name");
    return info;
}
