#pragma once

#include "InMemorySecureStorage.h"
#include "LoopbackServer.h"

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <memory>

/// What a REST client test runs in: an app scope with a stored session
/// token "tok" and the API base URL on a scripted loopback server. Made in
/// a test's init() and dropped in its cleanup(), so every function starts
/// afresh.
struct ScriptedApiScope
{
    ScriptedApiScope()
        : engine(std::make_unique<Engine>(EngineProject(QStringLiteral("data"))))
        , scope(std::make_unique<AppScope>(engine.get()))
        , storage(std::make_unique<InMemorySecureStorage>(engine.get()))
        , server(std::make_unique<LoopbackServer>())
    {
        storage->setEntry(QStringLiteral("auth_token"), QStringLiteral("tok"));
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1/api/v1\n").arg(server->baseUrl().toString()));
    }

    ~ScriptedApiScope()
    {
        // A sign-out still in its hold-off ends with the scope.
        server.reset();
        storage.reset();
        scope.reset();
        engine.reset();
        AppEnv::reset();
    }

    ScriptedApiScope(const ScriptedApiScope &) = delete;
    ScriptedApiScope &operator=(const ScriptedApiScope &) = delete;

    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<InMemorySecureStorage> storage;
    std::unique_ptr<LoopbackServer> server;
};
