/*
 * Translates a verification between the service's texts and the app's types. Parsing is lenient:
 * missing fields get defaults or stay absent, so an empty object gives status "none" and purpose
 * Register.
 */
#include "WaVerifyInfo.h"

#include "core/utils/JsonText.h"

QString WaVerifyPurposeX::wireValue(WaVerifyPurpose purpose)
{
    return purpose == WaVerifyPurpose::ResetPassword ? QStringLiteral("reset_password") : QStringLiteral("register");
}

WaVerifyPurpose WaVerifyPurposeX::parse(const QString &text)
{
    // Reverses wireValue(); a missing or unknown text counts as Register, so a new purpose must be
    // added in both functions.
    return text == QLatin1String("reset_password") ? WaVerifyPurpose::ResetPassword : WaVerifyPurpose::Register;
}

WaVerifyInfo WaVerifyInfo::fromJson(const QJsonObject &data)
{
    WaVerifyInfo info;
    info.status = jsonTextOr(data.value(QLatin1String("status")), QStringLiteral("none"));
    info.purpose = WaVerifyPurposeX::parse(jsonTextOr(data.value(QLatin1String("purpose")), QString()));
    info.systemNumber = jsonText(data.value(QLatin1String("system_number")));
    info.messageText = jsonText(data.value(QLatin1String("message_text")));
    info.waUrl = jsonText(data.value(QLatin1String("wa_url")));
    return info;
}
