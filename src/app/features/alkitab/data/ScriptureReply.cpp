/*
 * Decides from a reply's body whether the call succeeded, and otherwise throws with the text to
 * show. The checks run in a fixed order and the first match wins: not an object, session ended,
 * "errors" or "exception", then the status in "meta". Only a failure of the third kind parses the
 * raw bytes a second time, to read the field errors in their sent order.
 */
#include "ScriptureReply.h"

#include "ScriptureJson.h"
#include "core/utils/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace ScriptureReply {

namespace {

using OrderedJson = nlohmann::ordered_json;

QString textForm(const OrderedJson &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // QJsonDocument reads only an array or object at the top level, so a bare 12 is wrapped as
    // [12] and taken back out as element 0.
    const QByteArray wrapped = "[" + QByteArray::fromStdString(value.dump()) + "]";
    return jsonTextOr(QJsonDocument::fromJson(wrapped).array().at(0), QString());
}

/// The failure's text: the field texts of "errors" in the order the reply
/// lists them (a parsed QJsonObject would sort the fields), else "message".
QString failureText(const QByteArray &raw, const QJsonObject &body)
{
    QString message = jsonTextOr(body.value(QLatin1String("message")), QString::fromLatin1(requestFailedText));
    // With exceptions turned off by the last argument, unparsable bytes give a discarded value,
    // and the message found above still stands.
    const OrderedJson document = OrderedJson::parse(raw.constBegin(), raw.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return message;
    const auto errors = document.find("errors");
    if (errors == document.end() || !errors->is_object())
        return message;
    QStringList texts;
    // For example, {"name": ["A", "B"], "age": "C"} gives the three lines A, B and C. An empty
    // object adds no text and leaves the message in place.
    for (const auto &[field, value] : errors->items()) {
        Q_UNUSED(field);
        if (value.is_array()) {
            for (const OrderedJson &element : value)
                texts.append(textForm(element));
        } else {
            texts.append(textForm(value));
        }
    }
    if (!texts.isEmpty())
        message = texts.join(QLatin1Char('\n'));
    return message;
}

} // namespace

QJsonObject judge(const HttpReply &reply, bool sessionCheck)
{
    if (!reply.json.isObject())
        throw ScriptureReplyFailure(QString::fromLatin1(invalidReplyText));
    const QJsonObject body = reply.json.toObject();
    // This comes before the "errors" check, so a body holding both reports the ended session.
    if (sessionCheck && body.value(QLatin1String("message")) == QJsonValue(QStringLiteral("Unauthenticated.")))
        throw ScriptureReplyFailure(QString::fromUtf8(sessionEndedText));
    // The key's presence alone marks a failure, even when its value is null or empty.
    if (body.contains(QLatin1String("errors")) || body.contains(QLatin1String("exception")))
        throw ScriptureReplyFailure(failureText(reply.body, body));
    const QJsonValue metaValue = body.value(QLatin1String("meta"));
    const QJsonObject meta = metaValue.isObject() ? metaValue.toObject() : QJsonObject();
    // A missing status, or a "meta" that is not an object, counts as 200 and so as success.
    const qint64 status = ScriptureJson::integer(meta.value(QLatin1String("status")), 200);
    if (status >= 400) {
        throw ScriptureReplyFailure(
                jsonTextOr(meta.value(QLatin1String("message")), QString::fromLatin1(requestFailedText)));
    }
    return body;
}

QString describe(const HttpError &error)
{
    return error.description();
}

} // namespace ScriptureReply
