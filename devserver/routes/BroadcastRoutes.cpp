/*
 * Answers a realtime client's request to join a channel by signing its socket id and channel name
 * with the secret from the realtime settings. Both values come from a JSON or a form-encoded body
 * and must match a pattern, and the group number inside the channel name is checked for membership
 * before anything is signed.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

/// A field of a form-encoded body ("+" stands for a space).
QString formValue(const QByteArray &body, const QString &name)
{
    // QUrlQuery leaves a plus as it is, so it becomes a space here, before percent-decoding. In
    // this order "a+b%2Bc" reads as "a b+c", with the escaped plus kept.
    QByteArray text = body;
    text.replace('+', ' ');
    const QUrlQuery form(QString::fromUtf8(text));
    return form.queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

// Channel authorisation for the realtime server: a signed-in member of a
// group may listen on that group's private channel, nobody else.
void registerBroadcastRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    server.route("POST", QStringLiteral("/broadcasting/auth"), [&store, &server](ApiRequest &request) {
        static const QRegularExpression socketPattern(QStringLiteral("^\\d+\\.\\d+$"));
        // At most nine digits keep the group number within int: 999999999 is below 2147483647, so
        // toInt() further down cannot overflow.
        static const QRegularExpression groupChannel(QStringLiteral("^private-group\\.(\\d{1,9})$"));

        const bool json = request.header("content-type").startsWith("application/json");
        const QString socketId = json ? request.json().value(QLatin1String("socket_id")).toString()
                                      : formValue(request.body, QStringLiteral("socket_id"));
        const QString channel = json ? request.json().value(QLatin1String("channel_name")).toString()
                                     : formValue(request.body, QStringLiteral("channel_name"));
        const QRegularExpressionMatch match = groupChannel.match(channel);
        if (!socketPattern.match(socketId).hasMatch() || !match.hasMatch()
            || !store.groups().isMember(match.captured(1).toInt(), request.user->id)) {
            return ApiReply::forbidden();
        }
        const RealtimeSettings &settings = server.realtime().settings();
        // The signed text is socket id, colon, channel, such as "12.34:private-group.7", which
        // ties a signature to that one pair.
        const QByteArray signature
                = QMessageAuthenticationCode::hash((socketId + QLatin1Char(':') + channel).toUtf8(),
                                                   settings.secret.toUtf8(), QCryptographicHash::Sha256)
                          .toHex();
        // Without the envelope, as the broadcaster answers.
        return ApiReply::plain({ { QStringLiteral("auth"), settings.key + QLatin1Char(':') + QString::fromLatin1(signature) } });
    });
}
