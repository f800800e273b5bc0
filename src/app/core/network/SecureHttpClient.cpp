/*
 * Decides by SHA-256 fingerprint whether a server certificate is accepted. The configured text is
 * split into pins, the pins are captured in a policy, and the policy is set on a client. With no
 * pins the policy keeps its defaults and the client is not touched.
 */
#include "SecureHttpClient.h"

#include "HttpClient.h"
#include "core/config/AppEnv.h"

#include <QCryptographicHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSsl, "orvelia.ssl")

QStringList SecureHttpClient::parsePinnedFingerprints()
{
    const QString configured = AppEnv::pinnedCertSha256().trimmed();
    if (configured.isEmpty())
        return {};
    QStringList pins;
    for (const QString &piece : configured.split(QLatin1Char(','))) {
        const QString pin = piece.trimmed();
        // Stray commas add nothing: "a, ,b" gives the two pins a and b.
        if (!pin.isEmpty())
            pins.append(pin);
    }
    return pins;
}

QString SecureHttpClient::fingerprintOf(const QSslCertificate &certificate)
{
    return QString::fromLatin1(QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256).toBase64());
}

bool SecureHttpClient::checkCertificate(const QSslCertificate &certificate, const QString &host, int port,
                                        const QStringList &pins)
{
    // The digest of empty bytes is still a well-formed fingerprint, so a missing certificate is
    // turned away before any comparison.
    if (certificate.isNull() || certificate.toDer().isEmpty()) {
        qCDebug(lcSsl).noquote() << QStringLiteral("[SSL] cert verify error: the server presented no certificate");
        return false;
    }
    const QString fingerprint = fingerprintOf(certificate);
    // The comparison is exact, letter case included, as Base64 requires.
    if (pins.contains(fingerprint))
        return true;
    qCDebug(lcSsl).noquote() << QStringLiteral("[SSL] PINNING FAILED for %1:%2 (cert sha256=%3, expected: [%4])")
                                        .arg(host)
                                        .arg(port)
                                        .arg(fingerprint, pins.join(QLatin1String(", ")));
    return false;
}

HttpTlsPolicy SecureHttpClient::configuredPolicy()
{
    const QStringList pins = parsePinnedFingerprints();
    HttpTlsPolicy policy;
    if (pins.isEmpty())
        return policy;
    policy.trustNoRoots = true;
    // NetworkAccess keeps one manager per policy key; with the pins in the key, a different list
    // gives a different key.
    policy.key = QStringLiteral("pinned:") + pins.join(QLatin1Char(','));
    policy.acceptCertificate = [pins](const QSslCertificate &certificate, const QString &host, int port) {
        return checkCertificate(certificate, host, port, pins);
    };
    return policy;
}

void SecureHttpClient::applyTo(HttpClient &client)
{
    HttpTlsPolicy policy = configuredPolicy();
    if (policy.trustNoRoots)
        client.setTlsPolicy(std::move(policy));
}
