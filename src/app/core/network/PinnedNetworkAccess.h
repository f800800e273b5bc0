#pragma once

#include <QQmlNetworkAccessManagerFactory>

/// The network access of the QML engine, for what the screens load by URL
/// (profile pictures from the service): pinned like every request of the
/// network layer when the configuration holds pins, so that a picture is
/// fetched only from the pinned server. Without pins, the platform's usual
/// verification applies.
///
/// The engine may call `create` from its loader threads; each manager keeps
/// the pins that were configured when it was made.
class PinnedNetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
};
