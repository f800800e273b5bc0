/*
 * Holds one scripted answer as a plain value and builds such answers from JSON. Both json()
 * overloads wrap their object or array in a QJsonDocument and pass it to withJson(), which fills
 * in a missing content type and serialises the body.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <algorithm>
#include <utility>

/// What a LoopbackServer answers to one scripted request.
struct LoopbackReply
{
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    int status = 200;
    QByteArray body;
    Headers headers;
    // Time to hold the answer back; the server keeps serving other requests meanwhile.
    int delayMs = 0;

    static LoopbackReply json(int status, const QJsonObject &object, Headers headers = {},
                              int delayMs = 0)
    {
        return withJson(status, QJsonDocument(object), std::move(headers), delayMs);
    }

    static LoopbackReply json(int status, const QJsonArray &array, Headers headers = {},
                              int delayMs = 0)
    {
        return withJson(status, QJsonDocument(array), std::move(headers), delayMs);
    }

    static LoopbackReply withJson(int status, const QJsonDocument &document, Headers headers = {},
                                  int delayMs = 0)
    {
        // Names are compared without regard to case, so a caller's "CONTENT-TYPE" keeps its own
        // value and no second header is added.
        const bool typed = std::any_of(headers.cbegin(), headers.cend(), [](const auto &header) {
            return header.first.compare("content-type", Qt::CaseInsensitive) == 0;
        });
        if (!typed)
            headers.prepend({ QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") });
        // Compact output has no spaces or line breaks, as in {"a":1}.
        return { status, document.toJson(QJsonDocument::Compact), std::move(headers), delayMs };
    }
};
