#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

/// A JSON answer of the stand-in service.
///
/// Most answers use the service's envelope, built by ok() and error():
///   {"meta": {"status": 200, "message": "..."}, "data": ...}
///   {"meta": {"status": 422, "message": "...", "error_code": "..."}, "errors": {...}}
/// (error_code and errors only when given). plain() sends a body without
/// the envelope, for the few endpoints whose real counterpart has none.
struct ApiReply
{
    int status = 200;
    QJsonObject body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // A file's bytes instead of JSON, sent when contentType is set.
    QByteArray rawBody;
    QByteArray contentType;

    static ApiReply ok(const QJsonValue &data = QJsonValue(QJsonValue::Null),
                       const QString &message = QStringLiteral("OK"), int status = 200);
    static ApiReply error(int status, const QString &message, const QString &errorCode = {},
                          const QJsonObject &errors = {});
    static ApiReply plain(const QJsonObject &body, int status = 200);
    // A file's bytes with their media type (downloads).
    static ApiReply file(const QByteArray &bytes, const QByteArray &contentType);

    // The framework-style bare answers of the session guard.
    static ApiReply unauthenticated();
    static ApiReply forbidden();
};
