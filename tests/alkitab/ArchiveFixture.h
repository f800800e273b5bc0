/*
 * Builds a working client around a local server, so a test can act through the app's own notifiers
 * and then check both ends. Construction follows the data: the server listens, its address goes
 * into AppEnv, and then the engine, scope and storage are made and a session token is stored. From
 * there the requests the server reports, the snack-bar texts and the navigator's pops collect in
 * public members for the test to compare.
 */
#pragma once

#include "core/config/AppEnv.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <DevServer.h>
#include <Engine.h>
#include <InMemorySecureStorage.h>

#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

/// The app scope of one test against the stand-in service, signed in as
/// the first demo user, with a snack-bar host that records every message it
/// shows and spies on the navigator's pops.
class ArchiveFixture
{
public:
    static constexpr int waitMs = 20000;

    ArchiveFixture()
    {
        server = std::make_unique<DevServer>();
        QString error;
        // The short circuit means listening is tried only once the data has loaded, and a result
        // of 0 counts as failure. qFatal ends the whole run.
        if (!server->loadData(DevServer::defaultDataPath(), &error) || server->listen() == 0)
            qFatal("stand-in service: %s", qPrintable(error));
        server->setRequestLog([](const QString &) {});
        // Gives one line per request, such as "GET /user/archives", with "?" and the query added
        // only when there is one. Both lists grow together, so an index in requests finds the same
        // request's body in bodies.
        server->setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
            requests.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path
                            + (request.query.isEmpty() ? QString() : QLatin1Char('?') + request.query.query()));
            bodies.append(request.json());
        });
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + server->baseUrl().toString());
        engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
        scope = std::make_unique<AppScope>(engine.get());
        storage = std::make_unique<InMemorySecureStorage>(engine.get());
        storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyToken), server->store().createSession(1));

        SnackBarHost *host = scope->get<SnackBarHost>();
        host->attachView(&snackView);
        // Changes that leave no bar showing are skipped, so a closing bar adds no entry.
        QObject::connect(host, &SnackBarHost::currentChanged, &snackView, [this, host] {
            if (host->showing())
                messages.append(host->text());
        });
        // The navigator has a stack to talk to; the spies see what it is asked.
        scope->get<AppNavigator>()->attach(&stackView);
        pops = std::make_unique<QSignalSpy>(scope->get<AppNavigator>(), &AppNavigator::popRequested);
        popsToFirst = std::make_unique<QSignalSpy>(scope->get<AppNavigator>(), &AppNavigator::popToFirstRequested);
    }

    ~ArchiveFixture()
    {
        // The spies go before the scope they watch, the scope before the engine it was built on,
        // and the server after its clients.
        pops.reset();
        popsToFirst.reset();
        scope.reset();
        storage.reset();
        engine.reset();
        server.reset();
        AppEnv::reset();
    }

    int bookId(const QString &name, int versionId = 1)
    {
        for (const ScriptureLibrary::Book &book : server->scripture().books(versionId)) {
            if (book.name == name)
                return book.id;
        }
        return 0;
    }

    /// The reader, once its start chain has ended on a chapter.
    AlkitabNotifier *startedReader()
    {
        // A timeout only warns: the reader is returned as it stands, and the caller's own checks
        // have to fail.
        AlkitabNotifier *reader = scope->get<AlkitabNotifier>();
        const bool started = QTest::qWaitFor(
                [reader] {
                    const AlkitabState &state = reader->state();
                    return !state.books.isEmpty() && state.selectedChapter && !state.isLoadingVerses
                        && !state.isLoadingChapters && !state.isLoadingBooks;
                },
                waitMs);
        if (!started)
            qWarning("the reader did not start");
        return reader;
    }

    QStringList requestsTo(const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : requests) {
            if (line.startsWith(prefix))
                found.append(line);
        }
        return found;
    }

    std::unique_ptr<DevServer> server;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<InMemorySecureStorage> storage;
    QObject snackView;
    QObject stackView;
    QStringList messages;
    QStringList requests;
    QList<QJsonObject> bodies;
    std::unique_ptr<QSignalSpy> pops;
    std::unique_ptr<QSignalSpy> popsToFirst;
};
