/*
 * Gives the QML engine a network manager that compares server certificates with pinned
 * fingerprints. The pins are read once, in create. Each request then runs with an empty root list,
 * so that verification reports errors, and the handler of those errors lets the request go on only
 * when the presented certificate is pinned. With no pins, requests pass through unchanged.
 */
#include "PinnedNetworkAccess.h"

#include "SecureHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>

namespace {

class PinnedNetworkAccessManager : public QNetworkAccessManager
{
public:
    PinnedNetworkAccessManager(QStringList pins, QObject *parent)
        : QNetworkAccessManager(parent)
        , m_pins(std::move(pins))
    {
    }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
    {
        if (m_pins.isEmpty())
            return QNetworkAccessManager::createRequest(operation, request, data);

        // No root is trusted: every certificate goes to the pin test, which decides alone.
        QNetworkRequest pinned(request);
        QSslConfiguration configuration = pinned.sslConfiguration();
        configuration.setCaCertificates({});
        pinned.setSslConfiguration(configuration);
        QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, pinned, data);
        // The handler captures its own copy, so it does not reach back into the manager.
        const QStringList pins = m_pins;
        connect(reply, &QNetworkReply::sslErrors, reply, [reply, pins](const QList<QSslError> &) {
            const QUrl url = reply->url();
            // A failed test needs no further step: unless the errors are ignored here, Qt ends the
            // handshake.
            if (SecureHttpClient::checkCertificate(reply->sslConfiguration().peerCertificate(), url.host(),
                                                   url.port(443), pins))
                reply->ignoreSslErrors();
        });
        return reply;
    }

private:
    QStringList m_pins;
};

} // namespace

QNetworkAccessManager *PinnedNetworkAccessFactory::create(QObject *parent)
{
    return new PinnedNetworkAccessManager(SecureHttpClient::parsePinnedFingerprints(), parent);
}
