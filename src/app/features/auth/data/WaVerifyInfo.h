#pragma once

#include "WaVerifyPurpose.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

/// One verification by WhatsApp message as the service reports it: its
/// status, purpose, the service's system number, the message the user must
/// send and the link that opens WhatsApp with that message filled in.
/// Immutable; every field is the text form of the reply's value.
struct WaVerifyInfo
{
    /// "pending", "verified", "expired", "none" or "not_registered"; any
    /// other text is kept as it came.
    QString status = QStringLiteral("none");
    WaVerifyPurpose purpose = WaVerifyPurpose::Register;
    std::optional<QString> systemNumber;
    std::optional<QString> messageText;
    std::optional<QString> waUrl;

    /// From the reply's "data" object; never fails.
    static WaVerifyInfo fromJson(const QJsonObject &data);

    bool operator==(const WaVerifyInfo &) const = default;
};

Q_DECLARE_METATYPE(WaVerifyInfo)
