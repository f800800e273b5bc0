#pragma once

#include <QSslCertificate>
#include <QString>
#include <QStringList>

class HttpClient;
struct HttpTlsPolicy;

/// Certificate pinning from the configuration's "PINNED_CERT_SHA256". It
/// holds no state: the pin list is read each time a client is set up.
class SecureHttpClient
{
public:
    SecureHttpClient() = delete;

    /// With pins configured, makes `client` trust no root certificate and
    /// accept exactly the certificates whose fingerprint is pinned; without
    /// pins it leaves the client as it is.
    static void applyTo(HttpClient &client);

    /// The policy every request of the network layer follows unless its
    /// client set one: pinning with pins configured, else the platform's
    /// usual verification.
    static HttpTlsPolicy configuredPolicy();

    /// The configured fingerprints, in order, repeats kept; empty when none.
    static QStringList parsePinnedFingerprints();

    /// Standard Base64 of the SHA-256 digest of the certificate's DER form.
    static QString fingerprintOf(const QSslCertificate &certificate);

    /// The pinning test for one certificate that the server presented.
    static bool checkCertificate(const QSslCertificate &certificate, const QString &host, int port,
                                 const QStringList &pins);
};
