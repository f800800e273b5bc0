#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QPointer>

namespace NetworkAccess {

QNetworkAccessManager *manager(const QString &policyKey)
{
    static QHash<QString, QPointer<QNetworkAccessManager>> managers;
    QPointer<QNetworkAccessManager> &slot = managers[policyKey];
    if (!slot) {
        slot = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects are followed, but only to a place at least as safe.
        slot->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return slot;
}

} // namespace NetworkAccess
