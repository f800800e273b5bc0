#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>
#include <stdexcept>

/// A sign-in reply that lacks what a sign-in needs.
class FormatError : public std::runtime_error
{
public:
    explicit FormatError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

/// The result of a sign-in: the session token and who signed in.
struct VerifyOtpResult
{
    QString token;
    QString id;
    QString name;
    QString phone;
    QString role;
    std::optional<QString> profilePicture;
    bool mustChangePassword = false;

    /// From the reply's "data" object. Throws `FormatError` when "token" is not
    /// a non-blank JSON text without control characters, or without a user object.
    static VerifyOtpResult fromJson(const QJsonObject &data);

    /// A copy with a new name and phone, and a new picture when one is given.
    VerifyOtpResult copyWith(const QString &name, const QString &phone,
                             const std::optional<QString> &picture = std::nullopt) const;

    bool operator==(const VerifyOtpResult &) const = default;
};

Q_DECLARE_METATYPE(VerifyOtpResult)
