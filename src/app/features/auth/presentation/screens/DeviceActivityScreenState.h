#pragma once

#include "core/utils/ScreenState.h"

#include <QColor>
#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The full page of one user's devices and sessions: the status banner, one
/// card per device and the session history by day, 20 sessions at first and
/// 20 more per "Tampilkan lebih banyak". Reloading keeps the number shown.
class DeviceActivityScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString endpoint READ endpoint WRITE setEndpoint NOTIFY endpointChanged)
    Q_PROPERTY(bool hasReply READ hasReply NOTIFY viewChanged)
    /// The progress indicator alone: loading with nothing stored yet.
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY viewChanged)
    Q_PROPERTY(QString bannerEmoji READ bannerEmoji NOTIFY viewChanged)
    Q_PROPERTY(QString bannerLabel READ bannerLabel NOTIFY viewChanged)
    Q_PROPERTY(QString bannerDescription READ bannerDescription NOTIFY viewChanged)
    Q_PROPERTY(QString bannerLastSeen READ bannerLastSeen NOTIFY viewChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY viewChanged)
    Q_PROPERTY(QVariantList devices READ devices NOTIFY viewChanged)
    Q_PROPERTY(QVariantList sessionRows READ sessionRows NOTIFY viewChanged)
    Q_PROPERTY(bool hasSessions READ hasSessions NOTIFY viewChanged)
    Q_PROPERTY(bool canShowMore READ canShowMore NOTIFY viewChanged)
    Q_PROPERTY(int shownSessions READ shownSessions NOTIFY viewChanged)
public:
    static constexpr int sessionPage = 20;

    explicit DeviceActivityScreenState(QObject *parent = nullptr);

    QString endpoint() const { return m_endpoint; }
    void setEndpoint(const QString &endpoint);

    bool hasReply() const { return m_reply.has_value(); }
    bool showsProgress() const { return loading() && !m_reply; }
    QString bannerEmoji() const;
    QString bannerLabel() const;
    QString bannerDescription() const;
    QString bannerLastSeen() const;
    QColor statusColor() const;
    QVariantList devices() const;
    QVariantList sessionRows() const;
    bool hasSessions() const;
    bool canShowMore() const;
    int shownSessions() const { return m_shown; }

    /// "Tampilkan lebih banyak": 20 sessions more.
    Q_INVOKABLE void showMore();
    /// A tone's colour in the theme in force (device chips).
    Q_INVOKABLE QColor toneColor(const QString &tone) const;

Q_SIGNALS:
    void endpointChanged();
    void viewChanged();

protected:
    QCoro::Task<> load() override;

private:
    QJsonArray sessions() const;

    QString m_endpoint;
    std::optional<QJsonObject> m_reply;
    int m_shown = sessionPage;
};
