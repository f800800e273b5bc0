/*
 * Gives one installation id for the whole process, looking first in memory, then in secure
 * storage, and making a random UUID last. The first call to finish puts its id in memory, and
 * later calls return it without touching the storage. Another call can run during each wait, so
 * the memory is checked again afterwards.
 */
#include "DeviceIdService.h"

#include "core/platform/PlatformChannel.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QUuid>
#include <QVariantMap>

namespace {

QString &memory()
{
    // Empty means that no id is settled yet.
    static QString s_id;
    return s_id;
}

PlatformChannel storage()
{
    return PlatformChannel(QLatin1String(AuthTokenStorage::channelName));
}

} // namespace

QCoro::Task<QString> DeviceIdService::get()
{
    if (!memory().isEmpty()) {
        const QString known = memory();
        co_return known;
    }

    QVariantMap readArguments;
    readArguments.insert(QStringLiteral("key"), QLatin1String(storageKey));
    const PlatformChannel secure = storage();
    const QString readMethod = QStringLiteral("read");
    const QVariant readValue = readArguments;
    auto reading = secure.invoke(readMethod, readValue);
    const ChannelReply stored = co_await reading;
    // Another call may have settled the id while this one waited.
    if (!memory().isEmpty()) {
        const QString settled = memory();
        co_return settled;
    }

    QString id = stored.ok() ? stored.value.toString() : QString();
    // A failed read and an empty stored text are treated alike: both lead to a new id.
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QVariantMap writeArguments;
        writeArguments.insert(QStringLiteral("key"), QLatin1String(storageKey));
        writeArguments.insert(QStringLiteral("value"), id);
        const QString writeMethod = QStringLiteral("write");
        const QVariant writeValue = writeArguments;
        auto writing = secure.invoke(writeMethod, writeValue);
        co_await writing;
        // When two first calls each made an id, the one that finishes second drops its own, so
        // both callers get the same.
        if (!memory().isEmpty()) {
            const QString settled = memory();
            co_return settled;
        }
    }
    memory() = id;
    co_return id;
}

void DeviceIdService::resetForTesting()
{
    memory().clear();
}
