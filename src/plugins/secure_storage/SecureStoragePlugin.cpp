/*
 * Turns each accepted call on the channel into one keychain job. The handler checks the key and
 * picks the job type, makeJob configures it, and finishWith ties its outcome to the call's result
 * before the job starts.
 */
#include "SecureStoragePlugin.h"

#include <PluginRegistrar.h>

#include <qt6keychain/keychain.h>

namespace {

const QString serviceName = QStringLiteral("orvelia");

void finishWith(QKeychain::Job *job, const MethodResult &result, bool isRead)
{
    // The result is captured by value because the handler may have returned by the time the job
    // finishes.
    QObject::connect(job, &QKeychain::Job::finished, job, [result, isRead](QKeychain::Job *job) {
        if (job->error() == QKeychain::NoError) {
            // The cast holds only while callers pass isRead as true for a ReadPasswordJob alone.
            if (isRead)
                result.success(static_cast<QKeychain::ReadPasswordJob *>(job)->textData());
            else
                result.success();
        } else if (job->error() == QKeychain::EntryNotFound) {
            result.success(QVariant());
        } else {
            result.error(QStringLiteral("keychain-error"), job->errorString(), int(job->error()));
        }
    });
}

template<typename JobType>
JobType *makeJob(const QString &key)
{
    auto *job = new JobType(serviceName);
    // The job deletes itself after finishing, so callers must not free it.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

void handle(const MethodCall &call, const MethodResult &result)
{
    const QVariantMap arguments = call.arguments.toMap();
    const QString key = arguments.value(QStringLiteral("key")).toString();
    // Arguments that are no map also end here, and an unknown method without a key gets this error
    // instead of notImplemented.
    if (key.isEmpty()) {
        result.error(QStringLiteral("bad-arguments"), QStringLiteral("A key is required"));
        return;
    }
    if (call.method == QLatin1String("read")) {
        auto *job = makeJob<QKeychain::ReadPasswordJob>(key);
        finishWith(job, result, true);
        job->start();
    } else if (call.method == QLatin1String("write")) {
        auto *job = makeJob<QKeychain::WritePasswordJob>(key);
        job->setTextData(arguments.value(QStringLiteral("value")).toString());
        finishWith(job, result, false);
        job->start();
    } else if (call.method == QLatin1String("delete")) {
        auto *job = makeJob<QKeychain::DeletePasswordJob>(key);
        finishWith(job, result, false);
        job->start();
    } else {
        result.notImplemented();
    }
}

} // namespace

void SecureStoragePluginRegisterWithRegistrar(PluginRegistrar *registrar)
{
    registrar->setMethodCallHandler(QLatin1String(secureStorageChannel), handle);
}
