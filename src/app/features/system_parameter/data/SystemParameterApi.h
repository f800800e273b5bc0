#pragma once

#include "core/network/HttpClient.h"
#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

/// One system parameter as the service lists it: "key", "label", "type"
/// ("boolean", "integer", "time", "text", "version"; absent counts as
/// "integer"), "value", "min", "max", "unit", "description", "updated_at"
/// and "updated_by", kept as the service's string-keyed map.
using SystemParameterItem = QVariantMap;

/// The client of the system-wide parameters that developers edit, and of the
/// one parameter the rest of the app reads: "group_start_min_days", the
/// fewest days between today and a new group's start date.
///
/// It has its own client: the configured base URL, 30 s time-outs, only
/// "Accept: application/json", no pins and no sign-out on a 401 (a refused
/// reply is a failure like any other). Every request reads the stored token
/// afresh and sends "Authorization: Bearer <token>" only when one is stored.
/// A status below 500 is judged from the reply; a status of 500 or more and
/// a request that got no reply fail with the HTTP client's description.
/// Every operation but `intValue` throws `SystemParameterException`.
///
/// App-wide holder (`systemParameterApiProvider`): `instance()`.
class SystemParameterApi : public QObject
{
    Q_OBJECT
public:
    static constexpr auto groupStartMinDaysKey = "group_start_min_days";
    static constexpr int groupStartMinDaysFallback = 1;
    static constexpr auto genericFailureText = "Terjadi kesalahan.";

    explicit SystemParameterApi(QObject *parent);

    static SystemParameterApi *instance();

    /// GET "/developer/system-parameters": every parameter with its metadata.
    QCoro::Task<QList<SystemParameterItem>> list() const;
    /// PUT "/developer/system-parameters/<key>" with {"value": value}: the
    /// whole list after the change.
    QCoro::Task<QList<SystemParameterItem>> update(QString key, QJsonValue value) const;
    /// GET "/system-parameters": each parameter's key to its current value.
    QCoro::Task<QVariantMap> values() const;
    /// "group_start_min_days" as an integer: a number's integer part, a text
    /// parsed as a decimal integer, else 1; 1 on any failure. Never throws,
    /// applies no bounds and caches nothing.
    QCoro::Task<int> intValue() const;

    /// The integer `intValue` reads from one value of the values map.
    static int groupStartMinDaysFrom(const QJsonValue &value);
    /// The "data" of a reply, or the failure it stands for.
    static QJsonValue data(const HttpResult &result);

private:
    QCoro::Task<HttpResult> send(HttpRequest request) const;

    HttpClient m_client;
};
