/*
 * Fetches one user's device activity reply and keeps it as raw JSON, from which the getters work
 * out the banner, the device cards and the session rows anew on every read. Nothing derived is
 * cached, so QML depends on viewChanged to read again: it follows a load, a longer session list
 * and a change of theme, loading or error. The endpoint has to be set before load runs, as setting
 * it starts no fetch.
 */
#include "DeviceActivityScreenState.h"

#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/widgets/DeviceActivity.h"

#include <QPointer>

DeviceActivityScreenState::DeviceActivityScreenState(QObject *parent)
    : ScreenState(parent)
{
    // The colours come from the theme at read time, so a theme switch has to make QML read them
    // again.
    if (AppScope *scope = AppScope::current())
        connect(scope->get<AppTheme>(), &AppTheme::isDarkChanged, this, &DeviceActivityScreenState::viewChanged);
    // showsProgress depends on the base class's loading flag, whose own signal would not refresh a
    // property notified by viewChanged.
    connect(this, &ScreenState::loadingChanged, this, &DeviceActivityScreenState::viewChanged);
    connect(this, &ScreenState::errorMessageChanged, this, &DeviceActivityScreenState::viewChanged);
}

void DeviceActivityScreenState::setEndpoint(const QString &endpoint)
{
    if (m_endpoint == endpoint)
        return;
    m_endpoint = endpoint;
    Q_EMIT endpointChanged();
}

QCoro::Task<> DeviceActivityScreenState::load()
{
    QPointer<DeviceActivityScreenState> self(this);
    std::optional<QJsonObject> reply;
    QString failure;
    try {
        auto fetching = fetchDeviceActivity(m_endpoint);
        reply = co_await fetching;
    } catch (const DeviceActivityException &error) {
        failure = error.message();
    }
    // The page may be destroyed while the request is awaited; no member may be touched before this
    // check.
    if (!self)
        co_return;
    // A failure keeps the reply of an earlier load; the error text wins on screen.
    if (reply)
        m_reply = reply;
    // After a success the text is empty and replaces the error of an earlier load.
    setErrorMessage(failure);
    Q_EMIT viewChanged();
}

QString DeviceActivityScreenState::bannerEmoji() const
{
    return DeviceStatusMeta::of(m_reply ? m_reply->value(QLatin1String("device_status")) : QJsonValue()).emoji;
}

QString DeviceActivityScreenState::bannerLabel() const
{
    return DeviceStatusMeta::of(m_reply ? m_reply->value(QLatin1String("device_status")) : QJsonValue()).label;
}

QString DeviceActivityScreenState::bannerDescription() const
{
    return DeviceStatusMeta::of(m_reply ? m_reply->value(QLatin1String("device_status")) : QJsonValue()).description;
}

QString DeviceActivityScreenState::bannerLastSeen() const
{
    // Without a reply or a time that parses, the text is empty.
    const std::optional<QDateTime> seen
        = m_reply ? parseActivityTime(m_reply->value(QLatin1String("last_seen_at"))) : std::nullopt;
    return seen ? QStringLiteral("Terakhir aktif ") + relativeTime(seen) : QString();
}

QColor DeviceActivityScreenState::statusColor() const
{
    AppScope *scope = AppScope::current();
    if (!scope)
        return QColor();
    const QJsonValue status = m_reply ? m_reply->value(QLatin1String("device_status")) : QJsonValue();
    return DeviceStatusMeta::of(status).color(*scope->get<AppTheme>());
}

QColor DeviceActivityScreenState::toneColor(const QString &tone) const
{
    AppScope *scope = AppScope::current();
    return scope ? DeviceStatusMeta::toneColor(tone, *scope->get<AppTheme>()) : QColor();
}

QVariantList DeviceActivityScreenState::devices() const
{
    QVariantList cards;
    if (!m_reply)
        return cards;
    const QJsonArray list = m_reply->value(QLatin1String("devices")).toArray();
    // One reading of the clock serves the whole list, so the cards are worked out against the same
    // moment.
    const QDateTime now = Clock::now();
    for (const QJsonValue &device : list) {
        if (!device.isObject())
            continue;
        QVariantMap card = deviceCard(device.toObject(), now);
        // The card carries a tone name; its colour is resolved here, where the theme is at hand.
        card.insert(QStringLiteral("chipColor"), toneColor(card.value(QStringLiteral("chipTone")).toString()));
        cards.append(card);
    }
    return cards;
}

QJsonArray DeviceActivityScreenState::sessions() const
{
    return m_reply ? m_reply->value(QLatin1String("sessions")).toArray() : QJsonArray();
}

QVariantList DeviceActivityScreenState::sessionRows() const
{
    // The leading :: picks the free function; the member of the same name would hide it.
    return ::sessionRows(sessions(), m_shown, Clock::now().date());
}

bool DeviceActivityScreenState::hasSessions() const
{
    return !sessions().isEmpty();
}

bool DeviceActivityScreenState::canShowMore() const
{
    // With 45 sessions this holds at 20 and 40 shown and ends at 60, since showMore does not cap
    // the number at the list's size.
    return m_shown < sessions().size();
}

void DeviceActivityScreenState::showMore()
{
    m_shown += sessionPage;
    Q_EMIT viewChanged();
}
