/*
 * Keeps a local copy of each tutorial file and downloads it when the manifest's version differs
 * from the stored one or the file is missing. sync() walks through the types and ensure() serves
 * one; both reach ensureFrom(), which joins the download in m_downloads or starts one. Work under
 * way is a shared TutorialPending: its runner fills and finishes it, and waiters read it through
 * awaitPending(). A download goes to a ".part" file, is renamed into place, and only then has its
 * version recorded. When ensure() meets a failure it falls back to the copy on the device.
 */
#include "TutorialService.h"

#include "core/utils/AppScope.h"
#include "core/utils/DiskSync.h"
#include "core/utils/JsonText.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcTutorial, "orvelia.tutorial", QtInfoMsg)

/// The result of a download or a synchronisation under way, shared by
/// everyone who waits for it.
class TutorialPending : public QObject
{
    Q_OBJECT
public:
    // Lets a waiter that arrives late skip the signal, which it would otherwise await forever.
    bool done = false;
    // May be empty after a success too: it then means that there is no copy on the device.
    std::optional<QString> file;
    std::exception_ptr error;

    void finish()
    {
        // Set before the signal, so that code run by the signal already sees the work as done.
        done = true;
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();
};

namespace {

// Also the list that typeFromName() searches, so a type left out here would be neither
// synchronised nor recognised by name.
constexpr TutorialType kSyncOrder[] = { TutorialType::Video, TutorialType::Pdf };

QString extensionOf(TutorialType type)
{
    return type == TutorialType::Video ? QStringLiteral("mp4") : QStringLiteral("pdf");
}

std::optional<QString> existing(const QString &path)
{
    // isFile() is false for a folder of that name as well as for a missing path.
    if (QFileInfo(path).isFile())
        return path;
    return std::nullopt;
}

/// The copy on the device, or nothing; never fails.
std::optional<QString> existingLocalFile(TutorialType type)
{
    // localFile() throws when its folder cannot be made. This is called from a catch block of
    // ensure(), where another exception would escape to the caller.
    try {
        return existing(TutorialService::localFile(type));
    } catch (...) {
        return std::nullopt;
    }
}

void removePart(const QString &part)
{
    // A part file that does not exist is fine; only one that is there and cannot be deleted
    // throws.
    if (QFileInfo::exists(part) && !QFile::remove(part))
        throw std::runtime_error("the unfinished download cannot be removed");
}

} // namespace

TutorialService::TutorialService(QObject *parent)
    : QObject(parent)
{
}

TutorialService::~TutorialService() = default;

TutorialService *TutorialService::instance()
{
    AppScope *scope = AppScope::current();
    return scope ? scope->get<TutorialService>() : nullptr;
}

QString TutorialService::typeName(TutorialType type)
{
    return type == TutorialType::Video ? QStringLiteral("video") : QStringLiteral("pdf");
}

std::optional<TutorialType> TutorialService::typeFromName(const QString &name)
{
    // The comparison is exact: "video" is found, "Video" gives nothing.
    for (TutorialType type : kSyncOrder) {
        if (typeName(type) == name)
            return type;
    }
    return std::nullopt;
}

QString TutorialService::localFile(TutorialType type)
{
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (support.isEmpty())
        throw std::runtime_error("no application-support folder");
    const QString folder = support + QStringLiteral("/tutorials");
    // mkpath() also succeeds when the folder already exists, so each call may repeat it.
    if (!QDir().mkpath(folder))
        throw std::runtime_error("the tutorials folder cannot be made");
    return folder + QLatin1Char('/') + typeName(type) + QLatin1Char('.') + extensionOf(type);
}

QString TutorialService::versionKey(TutorialType type)
{
    return QLatin1String(versionKeyPrefix) + typeName(type);
}

std::optional<double> TutorialService::progress(TutorialType type) const
{
    const auto found = m_progress.find(type);
    // A type never touched and a type whose progress was cleared both read as no value.
    return found == m_progress.end() ? std::nullopt : found->second;
}

void TutorialService::setProgress(TutorialType type, std::optional<double> value)
{
    // Equal values emit nothing; clearing a type that has no progress is therefore silent.
    if (progress(type) == value)
        return;
    m_progress[type] = value;
    Q_EMIT progressChanged(type);
}

const StrictHttpClient &TutorialService::client()
{
    // Built on first use, after the configuration has been loaded.
    if (!m_client)
        m_client = StrictHttpClient::forTutorialDownload();
    return *m_client;
}

// The pointer is taken by value: the coroutine's frame then keeps the object alive while it waits
// for its signal, even after the service has dropped it.
QCoro::Task<std::optional<QString>> TutorialService::awaitPending(std::shared_ptr<Pending> pending)
{
    // The event loop does not run between this test and the wait, so the signal cannot slip
    // through in between.
    if (!pending->done) {
        auto finished = qCoro(pending.get(), &Pending::finished);
        co_await finished;
    }
    if (pending->error)
        std::rethrow_exception(pending->error);
    // Copied first: every waiter gets the result, and a member named in
    // co_return may be moved from.
    std::optional<QString> file = pending->file;
    co_return file;
}

QCoro::Task<> TutorialService::sync()
{
    std::shared_ptr<Pending> pending = m_sync;
    if (!pending) {
        pending = std::make_shared<Pending>();
        // Must be stored before runSync() starts. A coroutine runs at once up to its first
        // suspension, and if it finished there, storing the object afterwards would leave a
        // completed run in m_sync for good.
        m_sync = pending;
        runSync(pending);
    }
    auto waiting = awaitPending(pending);
    co_await waiting;
}

QCoro::Task<> TutorialService::runSync(std::shared_ptr<Pending> pending)
{
    QPointer<TutorialService> self(this);
    auto syncing = doSync();
    co_await syncing;
    // Removed before finish(), so that a waiter who resumes and calls sync() again starts a new
    // run instead of joining the finished one.
    if (self && self->m_sync == pending)
        self->m_sync.reset();
    pending->finish();
}

QCoro::Task<> TutorialService::doSync()
{
    QPointer<TutorialService> self(this);
    try {
        auto fetching = manifest();
        const QJsonObject entries = co_await fetching;
        for (TutorialType type : kSyncOrder) {
            if (!self)
                co_return;
            // One after the other; a download that `ensure` started is joined.
            auto waiting = awaitPending(self->ensureFrom(entries, type));
            // A download that the server refused yields the old copy and the loop goes on; a
            // thrown error is rethrown here, ends the loop and is logged below.
            co_await waiting;
        }
    } catch (const std::exception &error) {
        qCInfo(lcTutorial).noquote() << QLatin1String(syncFailedPrefix) + QString::fromUtf8(error.what());
    } catch (...) {
        qCInfo(lcTutorial).noquote() << QLatin1String(syncFailedPrefix) + QStringLiteral("unknown failure");
    }
}

QCoro::Task<std::optional<QString>> TutorialService::ensure(TutorialType type)
{
    QPointer<TutorialService> self(this);
    try {
        std::shared_ptr<Pending> running;
        // A running download is joined without asking for the manifest again.
        if (const auto found = m_downloads.find(type); found != m_downloads.end())
            running = found->second;
        if (!running) {
            auto fetching = manifest();
            const QJsonObject entries = co_await fetching;
            if (!self)
                co_return existingLocalFile(type);
            // Checked again: a download may have started while the manifest came.
            running = self->ensureFrom(entries, type);
        }
        auto waiting = awaitPending(running);
        const std::optional<QString> file = co_await waiting;
        co_return file;
    } catch (...) {
        // Covers a failed manifest as well as a failed download: the caller gets the copy already
        // on the device, or nothing.
        co_return existingLocalFile(type);
    }
}

QCoro::Task<QJsonObject> TutorialService::manifest()
{
    // A copy in the coroutine's frame, so the request does not depend on m_client, which goes away
    // with the service.
    const StrictHttpClient http = client();
    const QString path = QStringLiteral("/tutorials");
    auto requesting = http.get(path);
    const HttpResult result = co_await requesting;
    if (result.isError())
        throw std::runtime_error(result.error().toString().toStdString());
    const QJsonValue data = result.reply().object().value(QLatin1String("data"));
    if (!result.reply().json.isObject() || !data.isObject())
        throw std::runtime_error("the tutorial manifest has no \"data\" object");
    co_return data.toObject();
}

std::shared_ptr<TutorialService::Pending> TutorialService::ensureFrom(const QJsonObject &manifest, TutorialType type)
{
    if (const auto found = m_downloads.find(type); found != m_downloads.end())
        return found->second;
    auto pending = std::make_shared<Pending>();
    // Registered before runDownload(), which may finish without suspending and must then find its
    // own entry to erase.
    m_downloads[type] = pending;
    runDownload(pending, manifest, type);
    return pending;
}

QCoro::Task<> TutorialService::runDownload(std::shared_ptr<Pending> pending, QJsonObject manifest, TutorialType type)
{
    QPointer<TutorialService> self(this);
    try {
        auto downloading = download(std::move(manifest), type);
        pending->file = co_await downloading;
    } catch (...) {
        // Kept for the waiters, each of which gets it rethrown by awaitPending().
        pending->error = std::current_exception();
    }
    if (self) {
        const auto found = self->m_downloads.find(type);
        // The entry is erased only when it is still this download's, and before finish(), so that
        // a resumed waiter can start a fresh one.
        if (found != self->m_downloads.end() && found->second == pending)
            self->m_downloads.erase(found);
    }
    pending->finish();
}

QCoro::Task<std::optional<QString>> TutorialService::download(QJsonObject manifest, TutorialType type)
{
    const QString name = typeName(type);
    const QJsonValue entry = manifest.value(name);
    const QString file = localFile(type);
    QSettings settings;
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error("the preferences cannot be read");

    // The manifest offers nothing for this type, so whatever is on the device stays in use.
    if (entry.isUndefined() || entry.isNull())
        co_return existing(file);
    if (!entry.isObject())
        throw std::runtime_error("the manifest entry of \"" + name.toStdString() + "\" is not an object");

    // Compared as text: the number 3 and the text "3" are one version. An
    // entry without a version still brings a missing file down.
    const QString version = jsonTextOr(entry.toObject().value(QLatin1String("version")), QString());
    const QVariant stored = settings.value(versionKey(type));
    // With "2" stored and 3 in the manifest the texts differ and the download goes ahead; with "3"
    // stored it is skipped, provided the file is still there. isValid() tells a version never
    // stored from a stored empty text.
    if (stored.isValid() && stored.toString() == version && existing(file))
        co_return file;

    QPointer<TutorialService> self(this);
    // Cleared however the download ends, also when an error escapes.
    struct ProgressReset
    {
        QPointer<TutorialService> service;
        TutorialType type;
        ~ProgressReset()
        {
            if (service)
                service->setProgress(type, std::nullopt);
        }
    } reset { self, type };
    // Zero means started, as opposed to no value for idle. It is set after the guard object
    // exists, so every way out from here clears it.
    setProgress(type, 0.0);

    // In the same folder as the final file, so the rename below stays within one file system.
    const QString part = file + QStringLiteral(".part");
    const QString path = QStringLiteral("/tutorials/") + name + QStringLiteral("/file");
    const StrictHttpClient http = client();
    HttpProgress onReceived = [self, type](qint64 done, qint64 total) {
        // Without a known total there is no fraction and the last value stays. 50 of 200 bytes
        // give 0.25, and more bytes than announced are capped at 1.0.
        if (self && total > 0)
            self->setProgress(type, qBound(0.0, double(done) / double(total), 1.0));
    };
    auto downloading = http.download(path, part, std::move(onReceived));
    const HttpResult result = co_await downloading;
    if (result.isError()) {
        qCInfo(lcTutorial).noquote() << "[Tutorial]" << name << "download failed:" << result.error().toString();
        removePart(part);
        // The stored version is untouched, so the next attempt compares as before and tries again.
        co_return existing(file);
    }

    // One rename puts the new copy in place of the old one, which stays
    // until then: nothing is lost when the rename fails.
    std::error_code failure;
    // The overload with an error code reports a failure instead of throwing, which lets the old
    // copy be returned below.
    std::filesystem::rename(std::filesystem::path(part.toStdU16String()), std::filesystem::path(file.toStdU16String()),
                            failure);
    if (failure) {
        qCInfo(lcTutorial).noquote() << "[Tutorial]" << name << "not replaced:" << QString::fromStdString(failure.message());
        removePart(part);
        co_return existing(file);
    }
    // The new name down to the disk before the version that trusts it.
    if (!DiskSync::folder(QFileInfo(file).absolutePath()))
        qCInfo(lcTutorial).noquote() << "[Tutorial]" << name << "folder not synced to disk";
    QSettings written;
    // Written last: if the program stops after the rename, the old version is still recorded and
    // the file is merely downloaded again. The other order could record version 3 over a file of
    // version 2, which would then never be replaced by 3.
    written.setValue(versionKey(type), version);
    written.sync();
    co_return file;
}

#include "TutorialService.moc"
