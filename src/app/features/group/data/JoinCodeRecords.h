#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// What a join code leads to, as the preview shows it. Every field is the
/// text form of its key's value (a number gives its decimal text).
struct JoinCodePreview
{
    QString code;
    /// "valid", "closed" or "already_member"; anything else counts as invalid.
    QString status = QStringLiteral("invalid");
    std::optional<QString> statusMessage;
    QString groupId;
    QString groupName;
    std::optional<QString> description;
    std::optional<QString> inviterName;

    bool isValid() const { return status == QLatin1String("valid"); }

    /// From the reply's "data"; absent or null keys give the defaults above.
    static JoinCodePreview fromJson(const QJsonObject &json);
};

/// A group's current join code, as its sharing screen shows it.
struct JoinCodeInfo
{
    QString displayCode;
    QString qrValue;
    QString shareUrl;
    /// "used" marks a single-use code that has been used up.
    QString status = QStringLiteral("active");
    bool singleUse = false;
    int usesCount = 0;
    std::optional<QString> usedByName;

    bool isUsedUp() const { return status == QLatin1String("used"); }

    /// From the reply's "data": "single_use" counts only as the literal
    /// true; "uses_count" is its text read as a decimal integer, else 0.
    static JoinCodeInfo fromJson(const QJsonObject &json);
};
