#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

/// A throw-away self-signed certificate and key, made at run time for TLS tests.
///
/// The certificate names 127.0.0.1 both as common name and as IP subject
/// alternative name, so a client that trusts it passes host-name checks on
/// the loopback address. Each call yields a new key pair, so two of them
/// stand for "the pinned server" and "an impostor".
class TestCertificate
{
public:
    static TestCertificate generate(const QString &commonName = QStringLiteral("127.0.0.1"));

    bool isValid() const { return !m_certificate.isNull() && !m_key.isNull(); }
    QString errorString() const { return m_error; }

    QSslCertificate certificate() const { return m_certificate; }
    QSslKey privateKey() const { return m_key; }
    // Base64 of SHA-256 over the DER form: the format a pin list holds.
    QByteArray sha256Base64() const;

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    QString m_error;
};
