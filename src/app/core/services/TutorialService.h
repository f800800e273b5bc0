#pragma once

#include "core/network/StrictHttpClient.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class TutorialPending;

/// The two tutorials the service offers, in the order a synchronisation
/// handles them.
enum class TutorialType { Video, Pdf };

/// The local copies of the tutorials: a video and a PDF in the folder
/// "tutorials" of the application-support folder, refreshed when the
/// service's manifest (GET "/tutorials") lists a new version.
///
/// The files keep fixed local names, "video.mp4" and "pdf.pdf"; nothing the
/// service sends names a file on the device. A download streams into the
/// same name with ".part" appended and replaces the old copy in one rename
/// once it is complete: a failed download or rename leaves the old copy and
/// its stored version ("tutorial_version_<type>") as they were, and no
/// ".part" file behind.
///
/// One download runs per type at a time: the start-up synchronisation and
/// every `ensure` meet on it. No bearer token is sent; the client is pinned
/// like every client of the service. The app-wide instance: `instance()`.
class TutorialService : public QObject
{
    Q_OBJECT
public:
    static constexpr auto versionKeyPrefix = "tutorial_version_";
    static constexpr auto syncFailedPrefix = "Tutorial sync gagal: ";

    // No default for the parent: the app scope makes it.
    explicit TutorialService(QObject *parent);
    ~TutorialService() override;

    static TutorialService *instance();

    /// "video" or "pdf": the manifest key, path part, file name and preference suffix.
    static QString typeName(TutorialType type);
    /// The type of a name text; nothing for another text.
    static std::optional<TutorialType> typeFromName(const QString &name);
    /// The local file of a type (which may not exist yet); the folder is
    /// made when missing. Throws when no application-support folder can be had.
    static QString localFile(TutorialType type);
    /// "tutorial_version_" and the name text.
    static QString versionKey(TutorialType type);

    /// Starts one background synchronisation of both tutorials, video
    /// first, or joins the one running. Never fails; a failure is written to
    /// the debug console as "Tutorial sync gagal: " and the error.
    QCoro::Task<> sync();

    /// The local file of a tutorial, downloaded first when the service lists
    /// a version the device does not have; the copy on the device when the
    /// service cannot be reached; nothing when there is none. Joins a
    /// download of that type that is under way. Never fails.
    QCoro::Task<std::optional<QString>> ensure(TutorialType type);

    /// The share of the running download of a type received so far, 0 to 1
    /// (0 while the total is unknown); nothing while no download runs.
    std::optional<double> progress(TutorialType type) const;

    /// Whether a synchronisation runs (tests).
    bool syncing() const { return bool(m_sync); }

Q_SIGNALS:
    void progressChanged(TutorialType type);

private:
    using Pending = TutorialPending;

    QCoro::Task<QJsonObject> manifest();
    std::shared_ptr<Pending> ensureFrom(const QJsonObject &manifest, TutorialType type);
    QCoro::Task<> runDownload(std::shared_ptr<Pending> pending, QJsonObject manifest, TutorialType type);
    QCoro::Task<std::optional<QString>> download(QJsonObject manifest, TutorialType type);
    QCoro::Task<> runSync(std::shared_ptr<Pending> pending);
    QCoro::Task<> doSync();
    static QCoro::Task<std::optional<QString>> awaitPending(std::shared_ptr<Pending> pending);
    void setProgress(TutorialType type, std::optional<double> value);
    const StrictHttpClient &client();

    std::map<TutorialType, std::optional<double>> m_progress;
    std::map<TutorialType, std::shared_ptr<Pending>> m_downloads;
    std::shared_ptr<Pending> m_sync;
    std::optional<StrictHttpClient> m_client;
};
