/*
 * Makes a short-lived self-signed certificate by running the openssl tool in a temporary folder
 * and reading the two PEM files it writes back into memory. Failure is reported in the returned
 * object: each early return sets an error text and leaves certificate and key null, so isValid()
 * is false.
 */
#include "TestCertificate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

TestCertificate TestCertificate::generate(const QString &commonName)
{
    TestCertificate result;

    // Qt has no API to create certificates, so the openssl tool makes them.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        result.m_error = QStringLiteral("openssl is not on PATH (Debian package \"openssl\")");
        return result;
    }

    // Deletes the folder and both files when it goes out of scope, so they are read before
    // returning.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        result.m_error = dir.errorString();
        return result;
    }
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certPath = dir.filePath(QStringLiteral("cert.pem"));

    QProcess process;
    // Merged so that what openssl prints to stderr ends up in the error text below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Without -nodes the key would be encrypted and openssl would ask for a passphrase nobody
    // supplies here.
    process.start(openssl, {
        QStringLiteral("req"), QStringLiteral("-x509"),
        QStringLiteral("-newkey"), QStringLiteral("ec"),
        QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
        QStringLiteral("-nodes"),
        QStringLiteral("-days"), QStringLiteral("2"),
        QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName,
        QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
        QStringLiteral("-keyout"), keyPath,
        QStringLiteral("-out"), certPath,
    });
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        result.m_error = QStringLiteral("openssl failed: ") + process.errorString() + QLatin1Char('\n')
                + QString::fromLocal8Bit(process.readAll());
        return result;
    }

    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certPath, QSsl::Pem);
    QFile keyFile(keyPath);
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
        result.m_error = QStringLiteral("openssl wrote no readable certificate or key");
        return result;
    }
    result.m_certificate = certificates.first();
    // The algorithm has to match the EC key requested above; on a mismatch QSslKey comes out null.
    result.m_key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    if (result.m_key.isNull())
        result.m_error = QStringLiteral("Qt could not read the EC private key");
    return result;
}

QByteArray TestCertificate::sha256Base64() const
{
    return QCryptographicHash::hash(m_certificate.toDer(), QCryptographicHash::Sha256).toBase64();
}
