/*
 * Holds the state of the device activity card: load() stores the last reply or the fact that it
 * failed, and the getters derive the card's texts, icon and colour from these on each read. A
 * single viewChanged tells the view to read them again, after a load, when the loading state
 * changes and when the theme changes. open() shows the full page for the same endpoint and reloads
 * the card afterwards.
 */
#include "DeviceActivityCardState.h"

#include "DeviceActivity.h"
#include "core/services/AppNavigator.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"

#include <QPointer>

DeviceActivityCardState::DeviceActivityCardState(QObject *parent)
    : ScreenState(parent)
{
    if (AppScope *scope = AppScope::current())
        connect(scope->get<AppTheme>(), &AppTheme::isDarkChanged, this, &DeviceActivityCardState::viewChanged);
    connect(this, &ScreenState::loadingChanged, this, &DeviceActivityCardState::viewChanged);
}

void DeviceActivityCardState::setEndpoint(const QString &endpoint)
{
    if (m_endpoint == endpoint)
        return;
    // Storing the endpoint starts no load here; the next load() reads it.
    m_endpoint = endpoint;
    Q_EMIT endpointChanged();
}

void DeviceActivityCardState::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

QCoro::Task<> DeviceActivityCardState::load()
{
    // The card may be destroyed while the request runs, so members are touched again only after
    // `self` is checked.
    QPointer<DeviceActivityCardState> self(this);
    std::optional<QJsonObject> reply;
    try {
        auto fetching = fetchDeviceActivity(m_endpoint);
        reply = co_await fetching;
    } catch (const DeviceActivityException &) {
        reply.reset();
    }
    if (!self)
        co_return;
    // A failed load also discards the earlier reply, so old data does not stay beside the failure
    // text.
    m_failed = !reply;
    m_reply = reply;
    Q_EMIT viewChanged();
}

QString DeviceActivityCardState::caption() const
{
    // Tested before m_failed, which keeps the result of the previous load until the current one
    // ends.
    if (loading())
        return QStringLiteral("Memuat perangkat...");
    if (m_failed)
        return QStringLiteral("Data perangkat gagal dimuat");
    return m_reply ? QStringLiteral("Perangkat & Aktivitas") : QStringLiteral("Memuat perangkat...");
}

QString DeviceActivityCardState::statusLine() const
{
    if (loading() || m_failed || !m_reply)
        return QString();
    const DeviceStatusMeta &meta = DeviceStatusMeta::of(m_reply->value(QLatin1String("device_status")));
    QString line = meta.emoji + QLatin1Char(' ') + meta.label;
    if (const std::optional<QDateTime> seen = parseActivityTime(m_reply->value(QLatin1String("last_seen_at"))))
        line += QStringLiteral(" · ") + relativeTime(seen);
    return line;
}

QString DeviceActivityCardState::deviceLine() const
{
    if (loading() || m_failed || !m_reply)
        return QString();
    const QJsonValue model = m_reply->value(QLatin1String("device_model"));
    if (model.isNull() || model.isUndefined())
        return QString();
    return model.toVariant().toString() + QStringLiteral(" · ")
        + platformText(m_reply->value(QLatin1String("device_platform")));
}

QString DeviceActivityCardState::platformIcon() const
{
    return platformIconName(m_reply ? m_reply->value(QLatin1String("device_platform")) : QJsonValue());
}

QColor DeviceActivityCardState::statusColor() const
{
    AppScope *scope = AppScope::current();
    if (!scope)
        return QColor();
    // Without a reply the null status selects the "unknown" record, whose muted tone gives the
    // colour.
    const QJsonValue status = m_reply ? m_reply->value(QLatin1String("device_status")) : QJsonValue();
    return DeviceStatusMeta::of(status).color(*scope->get<AppTheme>());
}

void DeviceActivityCardState::open()
{
    openAndReload();
}

QCoro::Task<> DeviceActivityCardState::openAndReload()
{
    AppScope *scope = AppScope::current();
    if (!scope)
        co_return;
    QPointer<DeviceActivityCardState> self(this);
    const QUrl page = AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/DeviceActivityScreen.qml"));
    const QVariantMap properties { { QStringLiteral("title"), m_title }, { QStringLiteral("endpoint"), m_endpoint } };
    auto showing = scope->get<AppNavigator>()->pushForResult(page, properties);
    // `self` is checked after this wait because the card can be destroyed during it; reload() is
    // called only when it still exists.
    co_await showing;
    if (!self)
        co_return;
    reload();
}
