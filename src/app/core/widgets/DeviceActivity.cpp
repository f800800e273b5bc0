/*
 * Loads one user's device activity and turns its JSON into texts, icon names, colours and row maps
 * for the views. fetchDeviceActivity makes the request and returns the data object or throws a
 * message that can be shown. The other functions work on its fields: parseActivityTime brings
 * timestamps to local time, and the label functions, sessionRows and deviceCard build on its
 * result. Apart from constant tables nothing is kept between calls, and missing or unreadable
 * fields fall back to neutral texts or are left out.
 */
#include "DeviceActivity.h"

#include "core/network/ScreenHttpClient.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/utils/JsonText.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// The locale is fixed, so day and month names come out in Indonesian whatever language the system
// uses; it is built once and shared by the date texts.
const QLocale &indonesian()
{
    static const QLocale locale(QLocale::Indonesian, QLocale::Indonesia);
    return locale;
}

} // namespace

// The table is built on first use and lives until the program ends, so the references handed out
// by of() stay valid. The "unknown" record must stay last, because of() falls back to the last
// entry.
const QList<DeviceStatusMeta> &DeviceStatusMeta::all()
{
    static const QList<DeviceStatusMeta> table {
        { QStringLiteral("active"), QStringLiteral("🟢"), QStringLiteral("Aktif"),
          QStringLiteral("Aplikasi terpasang dan dibuka dalam 7 hari terakhir."), QStringLiteral("success") },
        { QStringLiteral("inactive"), QStringLiteral("🟡"), QStringLiteral("Tidak aktif"),
          QStringLiteral("Aplikasi masih terpasang, tapi lebih dari 7 hari tidak dibuka."), QStringLiteral("warning") },
        { QStringLiteral("uninstalled"), QStringLiteral("🔴"), QStringLiteral("Uninstall"),
          QStringLiteral("Server tidak bisa lagi menjangkau aplikasi — kemungkinan sudah dihapus dari HP."),
          QStringLiteral("error") },
        { QStringLiteral("logged_out"), QStringLiteral("⚪"), QStringLiteral("Logout"),
          QStringLiteral("Sudah keluar (logout) dari aplikasi di semua perangkat."), QStringLiteral("muted") },
        { QStringLiteral("unknown"), QStringLiteral("⚪"), QStringLiteral("Belum terhubung"),
          QStringLiteral("Belum membuka aplikasi versi terbaru, jadi data perangkat belum tercatat."),
          QStringLiteral("muted") },
    };
    return table;
}

const DeviceStatusMeta &DeviceStatusMeta::of(const QJsonValue &key)
{
    // A value that is not a string becomes empty text, which matches no key and so ends at the
    // fallback record.
    const QString text = key.isString() ? key.toString() : QString();
    for (const DeviceStatusMeta &meta : all()) {
        if (meta.key == text)
            return meta;
    }
    return all().last();
}

QColor DeviceStatusMeta::toneColor(const QString &tone, const AppTheme &theme)
{
    if (tone == QLatin1String("success"))
        return theme.successColor();
    if (tone == QLatin1String("warning"))
        return theme.warningColor();
    if (tone == QLatin1String("error"))
        return theme.colors().error;
    return theme.colors().onSurfaceVariant;
}

std::optional<QDateTime> parseActivityTime(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    static const QRegularExpression blankSeparator(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d)"));
    text.replace(blankSeparator, QStringLiteral("\\1T\\2"));
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        // Fractions longer than milliseconds, as some servers write them.
        static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
        QString shortened = text;
        // Only the digits after the third are cut, and a zone mark behind them survives:
        // ".123456Z" becomes ".123Z".
        shortened.replace(longFraction, QStringLiteral("\\1"));
        time = QDateTime::fromString(shortened, Qt::ISODateWithMs);
    }
    if (!time.isValid())
        return std::nullopt;
    // A text without a zone was parsed as local time, so this changes only those with a zone mark.
    // sessionRows relies on it when it formats hours without converting again.
    return time.toLocalTime();
}

QString relativeTime(const std::optional<QDateTime> &time, const QDateTime &now)
{
    if (!time || !time->isValid())
        return QStringLiteral("-");
    const QDateTime local = time->toLocalTime();
    // Each unit is cut, not rounded: 3599 seconds give 59 minutes and "59 menit lalu", while 47
    // hours give "1 hari lalu". A time after `now` gives negative seconds and reads as "baru
    // saja".
    const qint64 seconds = local.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("baru saja");
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("%1 menit lalu").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("%1 jam lalu").arg(hours);
    const qint64 days = hours / 24;
    if (days < 30)
        return QStringLiteral("%1 hari lalu").arg(days);
    return indonesian().toString(local.date(), QStringLiteral("d MMM yyyy"));
}

QString relativeTime(const std::optional<QDateTime> &time)
{
    return relativeTime(time, Clock::now());
}

QString sessionDayLabel(const QDateTime &start, const QDate &today)
{
    // Calendar days are compared, not spans of 24 hours: a session begun at 23:50 is "Kemarin"
    // twenty minutes later. A start after `today` gives a negative count and gets the full date.
    const qint64 days = start.toLocalTime().date().daysTo(today);
    if (days == 0)
        return QStringLiteral("Hari ini");
    if (days == 1)
        return QStringLiteral("Kemarin");
    return indonesian().toString(start.toLocalTime().date(), QStringLiteral("dddd, d MMMM yyyy"));
}

QString sessionDurationText(const QJsonValue &value)
{
    // The default also covers values of another type, such as a number sent as text. Numbers are
    // cut first and split afterwards: 59.9 becomes "59 mnt", and 135 gives 135 / 60 = 2 and 135 %
    // 60 = 15, so "2 j 15 mnt".
    qint64 minutes = 1;
    if (value.isDouble())
        minutes = qint64(std::trunc(value.toDouble()));
    if (minutes < 60)
        return QStringLiteral("%1 mnt").arg(minutes);
    return QStringLiteral("%1 j %2 mnt").arg(minutes / 60).arg(minutes % 60);
}

QString activityDateTimeText(const QDateTime &time)
{
    return indonesian().toString(time.toLocalTime(), QStringLiteral("d MMM yyyy, HH:mm"));
}

QString platformIconName(const QJsonValue &platform)
{
    // A value that is not a string reads as empty here and takes the generic icon. The comparison
    // is case-sensitive, so only the lower-case names are recognised.
    const QString text = platform.toString();
    if (text == QLatin1String("ios"))
        return QStringLiteral("phone_iphone");
    if (text == QLatin1String("android"))
        return QStringLiteral("phone_android");
    return QStringLiteral("smartphone");
}

QString platformText(const QJsonValue &platform)
{
    const QString text = platform.toString();
    if (text == QLatin1String("ios"))
        return QStringLiteral("iOS");
    if (text == QLatin1String("android"))
        return QStringLiteral("Android");
    return QStringLiteral("-");
}

QVariantList sessionRows(const QJsonArray &sessions, int shown, const QDate &today)
{
    QVariantList rows;
    QString lastHeader;
    bool anyHeader = false;
    // `shown` is clamped to between 0 and the number of entries, so a negative or too large value
    // cannot read past the array. It limits the entries examined, not the rows returned: with 3
    // shown, one unreadable entry and two sessions on different days give four rows.
    const qsizetype count = std::min<qsizetype>(std::max(shown, 0), sessions.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QJsonValue value = sessions.at(i);
        if (!value.isObject())
            continue;
        const QJsonObject session = value.toObject();
        const std::optional<QDateTime> start = parseActivityTime(session.value(QLatin1String("started_at")));
        if (!start)
            continue;
        const std::optional<QDateTime> end = parseActivityTime(session.value(QLatin1String("last_seen_at")));
        const QString day = sessionDayLabel(*start, today);
        // A header is written when the label differs from that of the previous listed session, so
        // entries need to arrive grouped by day; a day that returns after another one gets a
        // second header.
        if (!anyHeader || day != lastHeader) {
            rows.append(QVariantMap { { QStringLiteral("kind"), QStringLiteral("header") },
                                      { QStringLiteral("label"), day } });
            lastHeader = day;
            anyHeader = true;
        }
        // Both times were made local while parsing, matching the day in the header. Without a
        // readable end only the start is shown.
        QString timeLine = start->toString(QStringLiteral("HH:mm"));
        if (end)
            timeLine += QStringLiteral(" – ") + end->toString(QStringLiteral("HH:mm"));
        QStringList detail;
        if (const std::optional<QString> model = jsonText(session.value(QLatin1String("model"))))
            detail.append(*model);
        if (const std::optional<QString> version = jsonText(session.value(QLatin1String("app_version"))))
            detail.append(QStringLiteral("v") + *version);
        rows.append(QVariantMap {
                { QStringLiteral("kind"), QStringLiteral("session") },
                { QStringLiteral("icon"), platformIconName(session.value(QLatin1String("platform"))) },
                { QStringLiteral("time"), timeLine },
                { QStringLiteral("detail"), detail.join(QStringLiteral(" · ")) },
                { QStringLiteral("duration"), sessionDurationText(session.value(QLatin1String("duration_minutes"))) },
        });
    }
    return rows;
}

QVariantMap deviceCard(const QJsonObject &device, const QDateTime &now)
{
    const QString status = device.value(QLatin1String("status")).toString();
    const QJsonValue platform = device.value(QLatin1String("platform"));
    // These values stay for "inactive", "unknown" and any other status; "logged_out" changes the
    // text and keeps the muted tone.
    QString chip = QStringLiteral("-");
    QString chipTone = QStringLiteral("muted");
    if (status == QLatin1String("active")) {
        chip = QStringLiteral("Terhubung");
        chipTone = QStringLiteral("success");
    } else if (status == QLatin1String("uninstalled")) {
        chip = QStringLiteral("Kemungkinan uninstall");
        chipTone = QStringLiteral("error");
    } else if (status == QLatin1String("logged_out")) {
        chip = QStringLiteral("Logout");
    }

    QString os = jsonText(device.value(QLatin1String("os_version"))).value_or(QString());
    if (os.isEmpty()) {
        os = platformText(platform);
    }

    const auto row = [](const QString &label, const QString &value, const QString &icon = QString()) {
        return QVariantMap { { QStringLiteral("label"), label },
                             { QStringLiteral("value"), value },
                             { QStringLiteral("icon"), icon } };
    };
    QString version = jsonTextOr(device.value(QLatin1String("app_version")), QStringLiteral("-"));
    // The build follows in brackets only when there is one: version 1.4.0 with build 27 reads
    // "1.4.0 (27)".
    if (const std::optional<QString> build = jsonText(device.value(QLatin1String("app_build"))))
        version += QStringLiteral(" (") + *build + QLatin1Char(')');
    const std::optional<QDateTime> firstSeen = parseActivityTime(device.value(QLatin1String("first_seen_at")));
    // push_enabled counts as on only for JSON true; absent, null, 1 or "true" all read as "Tidak
    // aktif".
    QVariantList rows {
        row(QStringLiteral("Versi aplikasi"), version),
        row(QStringLiteral("Terakhir aktif"),
            relativeTime(parseActivityTime(device.value(QLatin1String("last_seen_at"))), now)),
        row(QStringLiteral("Pertama dipakai"), firstSeen ? activityDateTimeText(*firstSeen) : QStringLiteral("-")),
        row(QStringLiteral("Jumlah sesi"), jsonTextOr(device.value(QLatin1String("session_count")), QStringLiteral("0"))),
        row(QStringLiteral("Notifikasi"),
            device.value(QLatin1String("push_enabled")) == QJsonValue(true) ? QStringLiteral("Aktif")
                                                                             : QStringLiteral("Tidak aktif")),
    };
    // The event time adds a row only for the status it belongs to and only when readable, so a
    // leftover logged_out_at on an active device is not shown.
    if (status == QLatin1String("uninstalled")) {
        if (const std::optional<QDateTime> at = parseActivityTime(device.value(QLatin1String("uninstalled_at"))))
            rows.append(row(QStringLiteral("Terdeteksi"), activityDateTimeText(*at), QStringLiteral("delete")));
    } else if (status == QLatin1String("logged_out")) {
        if (const std::optional<QDateTime> at = parseActivityTime(device.value(QLatin1String("logged_out_at"))))
            rows.append(row(QStringLiteral("Logout"), activityDateTimeText(*at), QStringLiteral("logout")));
    }
    return QVariantMap {
        { QStringLiteral("icon"), platformIconName(platform) },
        { QStringLiteral("model"), jsonTextOr(device.value(QLatin1String("model")), QStringLiteral("Perangkat")) },
        { QStringLiteral("os"), os },
        { QStringLiteral("chip"), chip },
        { QStringLiteral("chipTone"), chipTone },
        { QStringLiteral("rows"), rows },
    };
}

QString transportFailureText(const HttpError &error)
{
    // BadStatus puts the reply's status in the text, or 0 when the error carries no reply to read.
    // Kinds without a case of their own are shown as a connection problem.
    switch (error.kind()) {
    case HttpError::Kind::Timeout:
        return QStringLiteral("Waktu tunggu koneksi habis. Silakan coba lagi.");
    case HttpError::Kind::TooLarge:
        return QString::fromUtf8(HttpError::tooLargeNotice);
    case HttpError::Kind::BadStatus:
        return QStringLiteral("Server sedang bermasalah (%1). Silakan coba lagi nanti.").arg(error.reply() ? error.reply()->status : 0);
    default:
        return QStringLiteral("Tidak dapat terhubung ke server. Periksa koneksi internet.");
    }
}

std::optional<QString> replyMetaMessage(const QJsonObject &body)
{
    const QJsonValue meta = body.value(QLatin1String("meta"));
    if (!meta.isObject())
        return std::nullopt;
    return jsonText(meta.toObject().value(QLatin1String("message")));
}

// `endpoint` is taken by value because the coroutine then keeps its own copy across the awaits,
// where a reference to the caller's string could dangle.
QCoro::Task<QJsonObject> fetchDeviceActivity(QString endpoint)
{
    AuthTokenStorage storage;
    auto reading = storage.getToken();
    const std::optional<QString> token = co_await reading;
    const ScreenHttpClient client = ScreenHttpClient::withBearerToken(token.value_or(QString()));
    auto getting = client.get(endpoint);
    const HttpResult result = co_await getting;
    if (result.isError())
        throw DeviceActivityException(transportFailureText(result.error()));
    const HttpReply &reply = result.reply();
    const QJsonObject body = reply.object();
    // Success needs status 200 and an object under "data"; a 200 without it fails like a refusal.
    // The server's own message comes before the general text, so a 403 with "meta"."message" shows
    // that message.
    if (reply.status == 200 && reply.json.isObject() && body.value(QLatin1String("data")).isObject())
        co_return body.value(QLatin1String("data")).toObject();
    if (const std::optional<QString> message = replyMetaMessage(body))
        throw DeviceActivityException(*message);
    throw DeviceActivityException(QStringLiteral("Gagal memuat data perangkat."));
}
