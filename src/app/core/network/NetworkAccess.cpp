#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QPointer>

namespace NetworkAccess {

namespace {

    QHash<QString, QPointer<QNetworkAccessManager>> &managers()
    {
        static QHash<QString, QPointer<QNetworkAccessManager>> made;
        return made;
    }

    /// Ends the managers, and the threads they talk through, while the
    /// application object still stands: left to its list of children, a
    /// manager's thread could still be handling events while the
    /// application is half gone.
    void endManagers()
    {
        const QList<QPointer<QNetworkAccessManager>> made = managers().values();
        managers().clear();
        for (const QPointer<QNetworkAccessManager> &manager : made)
            delete manager.data();
    }

} // namespace

QNetworkAccessManager *manager(const QString &policyKey)
{
    QPointer<QNetworkAccessManager> &slot = managers()[policyKey];
    if (!slot) {
        static const bool ending = [] {
            qAddPostRoutine(endManagers);
            return true;
        }();
        Q_UNUSED(ending);
        slot = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects are followed, but only to a place at least as safe.
        slot->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return slot;
}

} // namespace NetworkAccess
