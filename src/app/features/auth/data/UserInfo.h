#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// A user's record as the service sends it in sign-in and profile replies.
struct UserInfo
{
    QString id;
    QString name;
    QString phone;
    /// "member" when the service sends none; an empty role stays empty.
    QString role;
    std::optional<QString> profilePicture;

    static UserInfo fromJson(const QJsonObject &json);
};
