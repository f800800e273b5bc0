#pragma once

#include "core/network/ScreenHttpClient.h"
#include "core/utils/ScreenState.h"
#include "core/widgets/TimePickerState.h"

#include <QJsonObject>
#include <QtQml/qqmlregistration.h>

/// The notification settings card of the profile: the daily reading
/// reminder, chat and mention notifications, the quiet hours with their
/// weekend days, and whether the user follows the system's defaults.
///
/// Every change is one PUT with exactly one key; the card shows only what
/// the service answers (no optimistic change), so a failed save leaves every
/// value as it was. A 401 ends the session through the session manager.
/// Times from the service are brought into the clock's range as they are
/// read, so the time picker never starts at a time that does not exist.
class NotificationSettingsCardState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString readingTime READ readingTime NOTIFY settingsChanged)
    Q_PROPERTY(int readingHour READ readingHour NOTIFY settingsChanged)
    Q_PROPERTY(int readingMinute READ readingMinute NOTIFY settingsChanged)
    Q_PROPERTY(bool chatEnabled READ chatEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool mentionEnabled READ mentionEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool quietEnabled READ quietEnabled NOTIFY settingsChanged)
    Q_PROPERTY(QString quietStart READ quietStart NOTIFY settingsChanged)
    Q_PROPERTY(int quietStartHour READ quietStartHour NOTIFY settingsChanged)
    Q_PROPERTY(int quietStartMinute READ quietStartMinute NOTIFY settingsChanged)
    Q_PROPERTY(QString quietEnd READ quietEnd NOTIFY settingsChanged)
    Q_PROPERTY(int quietEndHour READ quietEndHour NOTIFY settingsChanged)
    Q_PROPERTY(int quietEndMinute READ quietEndMinute NOTIFY settingsChanged)
    Q_PROPERTY(bool quietSaturday READ quietSaturday NOTIFY settingsChanged)
    Q_PROPERTY(bool quietSunday READ quietSunday NOTIFY settingsChanged)
    Q_PROPERTY(bool followsSystemDefaults READ followsSystemDefaults NOTIFY settingsChanged)
public:
    static constexpr auto settingsPath = "/user/notification-settings";
    static constexpr auto resetPath = "/user/notification-settings/reset";
    static constexpr auto savedNotice = "Pengaturan notifikasi disimpan.";
    static constexpr auto resetNotice = "Pengaturan dikembalikan ke default sistem.";
    static constexpr auto failedNotice = "Gagal menyimpan pengaturan notifikasi.";
    static constexpr auto sameTimeNotice = "Jam mulai dan selesai tidak boleh sama.";

    /// The values the card holds; before the first load, the built-in ones.
    struct Settings
    {
        ClockTime readingTime { 6, 0 };
        bool chat = true;
        bool mention = true;
        bool quiet = true;
        ClockTime quietStart { 9, 0 };
        ClockTime quietEnd { 17, 0 };
        bool quietSaturday = false;
        bool quietSunday = false;
        bool followsSystemDefaults = true;

        bool operator==(const Settings &) const = default;
    };

    explicit NotificationSettingsCardState(QObject *parent = nullptr);

    /// A time as the service writes it ("HH:mm", seconds ignored). A text
    /// without ":" keeps `held`; each part that is not a whole number keeps
    /// the held hour or minute; the result is brought into range.
    static ClockTime parseTime(const QString &text, ClockTime held);
    /// Applies the keys of a reply's "data" to `held`: absent and null keys
    /// keep their value. Fails (nothing) when a key has the wrong type.
    static std::optional<Settings> apply(const Settings &held, const QJsonObject &data);

    const Settings &settings() const { return m_settings; }
    bool saving() const { return m_saving; }
    QString readingTime() const { return m_settings.readingTime.text(); }
    int readingHour() const { return m_settings.readingTime.hour; }
    int readingMinute() const { return m_settings.readingTime.minute; }
    bool chatEnabled() const { return m_settings.chat; }
    bool mentionEnabled() const { return m_settings.mention; }
    bool quietEnabled() const { return m_settings.quiet; }
    QString quietStart() const { return m_settings.quietStart.text(); }
    int quietStartHour() const { return m_settings.quietStart.hour; }
    int quietStartMinute() const { return m_settings.quietStart.minute; }
    QString quietEnd() const { return m_settings.quietEnd.text(); }
    int quietEndHour() const { return m_settings.quietEnd.hour; }
    int quietEndMinute() const { return m_settings.quietEnd.minute; }
    bool quietSaturday() const { return m_settings.quietSaturday; }
    bool quietSunday() const { return m_settings.quietSunday; }
    bool followsSystemDefaults() const { return m_settings.followsSystemDefaults; }

    /// The reminder picker's answer; the held time sends nothing.
    Q_INVOKABLE void pickReadingTime(int hour, int minute);
    Q_INVOKABLE void setChatEnabled(bool enabled);
    Q_INVOKABLE void setMentionEnabled(bool enabled);
    Q_INVOKABLE void setQuietEnabled(bool enabled);
    /// The quiet-hours pickers' answers: the held time sends nothing, the
    /// other end's time is refused.
    Q_INVOKABLE void pickQuietStart(int hour, int minute);
    Q_INVOKABLE void pickQuietEnd(int hour, int minute);
    Q_INVOKABLE void setQuietSaturday(bool enabled);
    Q_INVOKABLE void setQuietSunday(bool enabled);
    /// The reset, once the user confirmed it.
    Q_INVOKABLE void resetToDefaults();

    /// One save: `body` (one key) as a PUT, or the reset POST when empty.
    QCoro::Task<> save(QJsonObject body);

Q_SIGNALS:
    void savingChanged();
    void settingsChanged();

protected:
    QCoro::Task<> load() override;

private:
    void setSaving(bool saving);
    void setSettings(const Settings &settings);
    void saveOne(const QString &key, const QJsonValue &value);
    void pickQuiet(const QString &key, ClockTime picked, ClockTime held, ClockTime other);
    QCoro::Task<HttpResult> send(QByteArray method, QString path, JsonBody body, QString *sentToken);
    /// The "data" of a 200 reply applied to the held values; nothing for any other reply.
    std::optional<Settings> settingsOf(const HttpResult &result) const;

    ScreenHttpClient m_httpClient;
    Settings m_settings;
    bool m_saving = false;
};
