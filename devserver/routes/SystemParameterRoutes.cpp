/*
 * Reads and changes system-wide parameters held in the DemoStore as JSON objects with a key, a
 * value and metadata. One route flattens them to key and value pairs, another lists them whole.
 * The update route uses the stored metadata to decide what a new value may be, saves it with the
 * user's name, and returns the full list again.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

QJsonArray parameterList(const DemoStore &store)
{
    QJsonArray list;
    for (const QJsonObject &parameter : store.systemParameters())
        list.append(parameter);
    return list;
}

// The error is filed under "value", the one body field the update route reads.
ApiReply invalidValue(const QString &message)
{
    return ApiReply::error(422, message, QStringLiteral("validation_failed"),
                           { { QStringLiteral("value"), QJsonArray { message } } });
}

} // namespace

// The system-wide parameters: every signed-in user reads the values;
// developers list them with their metadata and change them (the server's
// rule for paths under /developer/).
void registerSystemParameterRoutes(DevServer &server)
{
    DemoStore &store = server.store();

    server.route("GET", QStringLiteral("/system-parameters"), [&store](ApiRequest &) {
        QJsonObject values;
        for (const QJsonObject &parameter : store.systemParameters())
            values.insert(parameter.value(QLatin1String("key")).toString(), parameter.value(QLatin1String("value")));
        return ApiReply::ok(values);
    });

    server.route("GET", QStringLiteral("/developer/system-parameters"),
                 [&store](ApiRequest &) { return ApiReply::ok(parameterList(store)); });

    server.route("PUT", QStringLiteral("/developer/system-parameters/{key}"), [&store](ApiRequest &request) {
        const QString key = request.param(QStringLiteral("key"));
        // The parameter has to exist already, so this route can't create new keys. Its metadata
        // also drives the checks below.
        const std::optional<QJsonObject> parameter = store.systemParameter(key);
        if (!parameter)
            return ApiReply::error(404, QStringLiteral("Parameter tidak ditemukan."), QStringLiteral("not_found"));
        const QJsonObject body = request.json();
        // Tests for presence only. An explicit null gets past this line but is refused by
        // whichever type branch follows.
        if (!body.contains(QLatin1String("value")))
            return invalidValue(QStringLiteral("Nilai wajib diisi."));
        const QJsonValue value = body.value(QLatin1String("value"));
        // A parameter without a type counts as an integer, and a type not named below also ends in
        // the integer branch.
        const QString type = parameter->value(QLatin1String("type")).toString(QStringLiteral("integer"));
        if (type == QLatin1String("boolean")) {
            if (!value.isBool())
                return invalidValue(QStringLiteral("Nilai harus benar atau salah."));
        } else if (type == QLatin1String("time")) {
            static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
            if (!value.isString() || !time.match(value.toString()).hasMatch())
                return invalidValue(QStringLiteral("Nilai harus berupa jam HH:mm."));
        } else if (type == QLatin1String("text") || type == QLatin1String("version")) {
            // Any string is accepted for both types, including an empty one; the form of a version
            // isn't checked.
            if (!value.isString())
                return invalidValue(QStringLiteral("Nilai harus berupa teks."));
        } else {
            // JSON has one number type, so whole numbers are recognised by comparison. toInteger()
            // gives 0 for a fraction: 2.5 is compared with 0 and refused, while 3.0 equals 3 and
            // passes.
            if (!value.isDouble() || value.toDouble() != double(value.toInteger()))
                return invalidValue(QStringLiteral("Nilai harus berupa bilangan bulat."));
            const QJsonValue min = parameter->value(QLatin1String("min"));
            const QJsonValue max = parameter->value(QLatin1String("max"));
            // Each bound applies only when the metadata holds a number for it, and both are
            // inclusive. With min 1 and max 30, 1 and 30 pass while 0 and 31 are refused.
            if ((min.isDouble() && value.toDouble() < min.toDouble())
                || (max.isDouble() && value.toDouble() > max.toDouble())) {
                return invalidValue(QStringLiteral("Nilai harus antara %1 dan %2.")
                                            .arg(min.toInteger()).arg(max.toInteger()));
            }
        }
        store.setSystemParameter(key, value, request.user->name);
        // The list is read after the write, so the reply already reflects the change.
        return ApiReply::ok(parameterList(store), QStringLiteral("Parameter diperbarui."));
    });
}
