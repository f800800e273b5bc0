#pragma once

#include "core/utils/MessageException.h"

#include <QCoroTask>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class AppTheme;

/// The devices-and-sessions view of one user: the texts, tables and rows it
/// shows, as free functions over the service's reply, and the one request
/// that loads it. The card and the full page build their state from these.

/// A load of the device activity failed with a message to show.
class DeviceActivityException : public MessageException
{
public:
    using MessageException::MessageException;
};

/// The record of one device status: emoji, label, description and the
/// tone of its colour ("success", "warning", "error" or "muted").
struct DeviceStatusMeta
{
    QString key;
    QString emoji;
    QString label;
    QString description;
    QString tone;

    /// The record of `key`; absent, null and unknown keys give "unknown".
    static const DeviceStatusMeta &of(const QJsonValue &key);
    static const DeviceStatusMeta &of(const QString &key) { return of(QJsonValue(key)); }
    /// The five statuses in the order the filters show them.
    static const QList<DeviceStatusMeta> &all();

    /// The record's colour in the theme in force.
    QColor color(const AppTheme &theme) const { return toneColor(tone, theme); }
    static QColor toneColor(const QString &tone, const AppTheme &theme);
};

/// A date-time of the service, read leniently: ISO 8601 with "T" or a blank
/// between date and time; a zone mark converts to local time, none means
/// local time. Absent, null or unreadable values give nothing.
std::optional<QDateTime> parseActivityTime(const QJsonValue &value);

/// How long ago `time` was: "baru saja", "N menit lalu", "N jam lalu",
/// "N hari lalu", or the date ("d MMM yyyy") from 30 days on; "-" for none.
QString relativeTime(const std::optional<QDateTime> &time, const QDateTime &now);
/// The same, measured from the app clock.
QString relativeTime(const std::optional<QDateTime> &time);

/// The header of a session's day: "Hari ini", "Kemarin", or the full date.
QString sessionDayLabel(const QDateTime &start, const QDate &today);

/// A session's length: "N mnt" below an hour, else "H j M mnt"; absent or
/// null counts as 1 minute, a fraction is cut toward zero.
QString sessionDurationText(const QJsonValue &minutes);

/// A moment in the long form of the device card, "d MMM yyyy, HH:mm".
QString activityDateTimeText(const QDateTime &time);

/// The Material icon name of a platform ("ios", "android", other).
QString platformIconName(const QJsonValue &platform);
/// "iOS", "Android" or "-".
QString platformText(const QJsonValue &platform);

/// The rows of the session history for the first `shown` entries of
/// `sessions`: day headers ({"kind": "header", "label"}) and sessions
/// ({"kind": "session", "icon", "time", "detail", "duration"}). Entries
/// that are not objects use up their place; entries without a readable
/// start are left out.
QVariantList sessionRows(const QJsonArray &sessions, int shown, const QDate &today);

/// One device card: "icon", "model", "os", "chip", "chipTone" and "rows"
/// (each {"label", "value", "icon"}).
QVariantMap deviceCard(const QJsonObject &device, const QDateTime &now);

class HttpError;

/// What a screen of the administration shows for a request that got no
/// reply: the time-out, a reply too large, or no connection.
QString transportFailureText(const HttpError &error);

/// The text of "meta"."message" of a reply body, when there is one.
std::optional<QString> replyMetaMessage(const QJsonObject &body);

/// GETs `endpoint` with the stored token; the reply's "data" object, or a
/// `DeviceActivityException` with the server's "meta"."message" or
/// "Gagal memuat data perangkat.". A transport failure (no connection,
/// status 500 or more) raises a `DeviceActivityException` with its text.
QCoro::Task<QJsonObject> fetchDeviceActivity(QString endpoint);
