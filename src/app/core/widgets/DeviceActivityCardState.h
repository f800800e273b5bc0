#pragma once

#include "core/utils/ScreenState.h"

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The one-line summary of a user's devices that a page embeds: loads the
/// device activity of `endpoint` by itself, and opens the full page (with
/// `title`) when tapped; when that page closes, it loads again.
class DeviceActivityCardState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString endpoint READ endpoint WRITE setEndpoint NOTIFY endpointChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY viewChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY viewChanged)
    Q_PROPERTY(QString deviceLine READ deviceLine NOTIFY viewChanged)
    Q_PROPERTY(QString platformIcon READ platformIcon NOTIFY viewChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY viewChanged)
public:
    explicit DeviceActivityCardState(QObject *parent = nullptr);

    QString endpoint() const { return m_endpoint; }
    void setEndpoint(const QString &endpoint);
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    QString caption() const;
    QString statusLine() const;
    QString deviceLine() const;
    QString platformIcon() const;
    QColor statusColor() const;

    /// Opens the full page and loads again once it has closed.
    Q_INVOKABLE void open();

Q_SIGNALS:
    void endpointChanged();
    void titleChanged();
    void viewChanged();

protected:
    QCoro::Task<> load() override;

private:
    QCoro::Task<> openAndReload();

    QString m_endpoint;
    QString m_title;
    std::optional<QJsonObject> m_reply;
    bool m_failed = false;
};
