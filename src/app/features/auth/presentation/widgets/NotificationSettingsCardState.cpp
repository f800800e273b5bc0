/*
 * Loads the notification settings from the service, sends the user's changes back, and takes new
 * values only from the service's answers. The pickers and toggles build a body with one key and
 * hand it to save(); its reply goes through settingsOf() and apply() to setSettings(), the path on
 * which load() ends too. The base's loading flag and m_saving are shared by both: save() starts
 * only while neither is set. Both coroutines check a QPointer after waiting, since the card may be
 * destroyed while a request runs.
 */
#include "NotificationSettingsCardState.h"

#include "core/services/SessionManager.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AccountCall.h"

#include <QDebug>
#include <QPointer>

namespace {

// These keys serve both ways: apply() reads them from replies and the setters write them into
// request bodies, so a change here affects both.
constexpr auto kReadingTime = "reading_notification_time";
constexpr auto kChat = "chat_notification_enabled";
constexpr auto kMention = "mention_notification_enabled";
constexpr auto kQuiet = "quiet_enabled";
constexpr auto kQuietStart = "quiet_start";
constexpr auto kQuietEnd = "quiet_end";
constexpr auto kQuietSaturday = "quiet_saturday";
constexpr auto kQuietSunday = "quiet_sunday";
constexpr auto kFollowsDefaults = "follows_system_defaults";

// Reads a flag of `data` into `target`; false when the key holds another type.
bool readFlag(const QJsonObject &data, const char *key, bool &target)
{
    // A missing key reads as Undefined. It and null leave the target alone and count as success,
    // so a reply may carry only some of the keys.
    const QJsonValue value = data.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isBool())
        return false;
    target = value.toBool();
    return true;
}

// Works like readFlag(), but only a wrong JSON type makes it fail: a string that holds no readable
// time still returns true, and the target serves as its own fallback.
bool readTime(const QJsonObject &data, const char *key, ClockTime &target)
{
    const QJsonValue value = data.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    target = NotificationSettingsCardState::parseTime(value.toString(), target);
    return true;
}

} // namespace

NotificationSettingsCardState::NotificationSettingsCardState(QObject *parent)
    : ScreenState(parent)
{
    // The card shows its spinner from the start until the first load ends.
    setLoading(true);
}

ClockTime NotificationSettingsCardState::parseTime(const QString &text, ClockTime held)
{
    // "07:30:15" gives 7 and 30, the third part being ignored; with 06:00 held, "7:xx" gives
    // 07:00.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return held;
    ClockTime time = held;
    bool ok = false;
    const int hour = parts.at(0).toInt(&ok);
    // toInt() returns 0 on failure, so without this check an unreadable hour would become
    // midnight.
    if (ok)
        time.hour = hour;
    const int minute = parts.at(1).toInt(&ok);
    if (ok)
        time.minute = minute;
    return time.clamped();
}

std::optional<NotificationSettingsCardState::Settings>
NotificationSettingsCardState::apply(const Settings &held, const QJsonObject &data)
{
    // The keys are read into a copy and the first wrong type stops the chain, so a bad key late in
    // the reply also discards the values read before it.
    Settings next = held;
    const bool read = readTime(data, kReadingTime, next.readingTime) && readFlag(data, kChat, next.chat)
            && readFlag(data, kMention, next.mention) && readFlag(data, kQuiet, next.quiet)
            && readTime(data, kQuietStart, next.quietStart) && readTime(data, kQuietEnd, next.quietEnd)
            && readFlag(data, kQuietSaturday, next.quietSaturday) && readFlag(data, kQuietSunday, next.quietSunday)
            && readFlag(data, kFollowsDefaults, next.followsSystemDefaults);
    if (!read)
        return std::nullopt;
    return next;
}

void NotificationSettingsCardState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void NotificationSettingsCardState::setSettings(const Settings &settings)
{
    // A reply that repeats the held values emits nothing.
    if (m_settings == settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged();
}

QCoro::Task<HttpResult> NotificationSettingsCardState::send(QByteArray method, QString path, JsonBody body,
                                                            QString *sentToken)
{
    // Not a coroutine itself: it passes on the task of AccountCall. The callers keep the token in
    // their own coroutine frame, so the pointer stays valid while they wait.
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.json = body;
    return AccountCall::send(m_httpClient, std::move(request), sentToken);
}

std::optional<NotificationSettingsCardState::Settings>
NotificationSettingsCardState::settingsOf(const HttpResult &result) const
{
    // isReply() has to come first, because there is a status and body to read only when a reply
    // arrived.
    if (!result.isReply() || result.reply().status != 200)
        return std::nullopt;
    const QJsonValue data = result.reply().object().value(QLatin1String("data"));
    if (!data.isObject())
        return std::nullopt;
    // The base is what the card holds when the reply is handled, so keys the reply leaves out keep
    // their present values.
    return apply(m_settings, data.toObject());
}

QCoro::Task<> NotificationSettingsCardState::load()
{
    QPointer<NotificationSettingsCardState> self(this);
    QString token;
    auto fetching = send("GET", QString::fromLatin1(settingsPath), JsonBody(), &token);
    const HttpResult result = co_await fetching;
    // The card may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self)
        co_return;
    if (result.status() == 401) {
        // The session ends; the card keeps its spinner meanwhile. A late
        // answer to an earlier session's request ends nothing: the card then
        // stops loading as after any other failed load.
        bool ended = false;
        // The token is the one this very request was sent with. Without a session manager, ended
        // stays false and the spinner stops.
        if (SessionManager *sessions = SessionManager::instance()) {
            auto ending = sessions->handleUnauthorized(token);
            ended = co_await ending;
        }
        // Ending the session is a second wait, so the card's existence is checked again.
        if (self && !ended)
            setLoading(false);
        co_return;
    }
    if (const std::optional<Settings> loaded = settingsOf(result))
        setSettings(*loaded);
    else
        qDebug().noquote() << "[Notification] settings could not be loaded; the card shows the values it holds";
    setLoading(false);
}

QCoro::Task<> NotificationSettingsCardState::save(QJsonObject body)
{
    // A call during a load or another save is dropped, not queued. Nothing suspends between this
    // check and setSaving(true), so two saves cannot both pass.
    if (m_saving || loading())
        co_return;
    // An empty body stands for the reset, which goes out as a POST without a body and gets its own
    // success notice.
    const bool reset = body.isEmpty();
    setSaving(true);
    QPointer<NotificationSettingsCardState> self(this);
    JsonBody json;
    for (auto it = body.constBegin(); it != body.constEnd(); ++it)
        json.set(it.key(), it.value());
    QString token;
    auto sending = reset ? send("POST", QString::fromLatin1(resetPath), JsonBody(), &token)
                         : send("PUT", QString::fromLatin1(settingsPath), json, &token);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    if (result.status() == 401) {
        // As for the load: the ring turns while the session ends.
        bool ended = false;
        if (SessionManager *sessions = SessionManager::instance()) {
            auto ending = sessions->handleUnauthorized(token);
            ended = co_await ending;
        }
        if (self && !ended)
            setSaving(false);
        co_return;
    }
    const std::optional<Settings> saved = settingsOf(result);
    setSaving(false);
    // A 200 reply without a "data" object, or with a key of the wrong type, counts as a failure
    // too: the held values stay and the error notice appears.
    if (!saved) {
        ScreenMessages::error(QString::fromUtf8(failedNotice));
        co_return;
    }
    setSettings(*saved);
    ScreenMessages::success(QString::fromUtf8(reset ? resetNotice : savedNotice));
}

void NotificationSettingsCardState::saveOne(const QString &key, const QJsonValue &value)
{
    // The returned task is not awaited: a QCoro task starts at once and runs on after its handle
    // is gone.
    save(QJsonObject { { key, value } });
}

void NotificationSettingsCardState::pickReadingTime(int hour, int minute)
{
    // Clamping comes before the comparison, so the held time is compared with the time that would
    // really be sent.
    const ClockTime picked = ClockTime { hour, minute }.clamped();
    if (picked == m_settings.readingTime)
        return;
    saveOne(QLatin1String(kReadingTime), picked.text());
}

void NotificationSettingsCardState::setChatEnabled(bool enabled)
{
    // Unlike the pickers, the toggles send without comparing with the held value.
    saveOne(QLatin1String(kChat), enabled);
}

void NotificationSettingsCardState::setMentionEnabled(bool enabled)
{
    saveOne(QLatin1String(kMention), enabled);
}

void NotificationSettingsCardState::setQuietEnabled(bool enabled)
{
    saveOne(QLatin1String(kQuiet), enabled);
}

void NotificationSettingsCardState::pickQuiet(const QString &key, ClockTime picked, ClockTime held, ClockTime other)
{
    picked = picked.clamped();
    // This test comes before the one against the other end, so confirming an unchanged time stays
    // silent even when both ends are already equal.
    if (picked == held)
        return;
    // With 09:00 to 17:00 held, picking 17:00 as the start is refused, while 18:00 is sent: only
    // equality is checked, not the order of the two ends.
    if (picked == other) {
        ScreenMessages::error(QString::fromUtf8(sameTimeNotice));
        return;
    }
    saveOne(key, picked.text());
}

void NotificationSettingsCardState::pickQuietStart(int hour, int minute)
{
    pickQuiet(QLatin1String(kQuietStart), { hour, minute }, m_settings.quietStart, m_settings.quietEnd);
}

// The held and the other time swap places compared with pickQuietStart().
void NotificationSettingsCardState::pickQuietEnd(int hour, int minute)
{
    pickQuiet(QLatin1String(kQuietEnd), { hour, minute }, m_settings.quietEnd, m_settings.quietStart);
}

void NotificationSettingsCardState::setQuietSaturday(bool enabled)
{
    saveOne(QLatin1String(kQuietSaturday), enabled);
}

void NotificationSettingsCardState::setQuietSunday(bool enabled)
{
    saveOne(QLatin1String(kQuietSunday), enabled);
}

void NotificationSettingsCardState::resetToDefaults()
{
    save(QJsonObject());
}
