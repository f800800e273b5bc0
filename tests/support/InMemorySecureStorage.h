#pragma once

#include <Engine.h>

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

/// Stands in for the secure-storage plug-in: answers "read", "write" and
/// "delete" on the engine's "orvelia/secure_storage" channel from memory,
/// as the plug-in does (a missing entry reads as null), and keeps a log of
/// the calls. A test can make chosen calls fail with "keychain-error".
///
///     InMemorySecureStorage storage(engine);
///     storage.setEntry("auth_token", "abc");
///     storage.failOn("delete", "user_phone");
///     ... storage.log() == {"delete auth_token", "delete user_name", "delete user_phone"}
class InMemorySecureStorage
{
public:
    static constexpr auto channel = "orvelia/secure_storage";

    explicit InMemorySecureStorage(Engine *engine)
        : m_engine(engine)
        , m_state(std::make_shared<State>())
    {
        std::weak_ptr<State> weak = m_state;
        engine->setMethodCallHandler(QLatin1String(channel), [weak](const MethodCall &call, const MethodResult &result) {
            const std::shared_ptr<State> state = weak.lock();
            if (!state) {
                result.error(QStringLiteral("keychain-error"), QStringLiteral("storage gone"));
                return;
            }
            const QString key = call.arguments.toMap().value(QStringLiteral("key")).toString();
            state->log.append(call.method + QLatin1Char(' ') + key);
            if (state->failAll || state->failures.contains(call.method + QLatin1Char(' ') + key)) {
                result.error(QStringLiteral("keychain-error"), QStringLiteral("simulated failure"), 5);
                return;
            }
            if (call.method == QLatin1String("read")) {
                result.success(state->entries.contains(key) ? QVariant(state->entries.value(key)) : QVariant());
            } else if (call.method == QLatin1String("write")) {
                state->entries.insert(key, call.arguments.toMap().value(QStringLiteral("value")).toString());
                result.success();
            } else if (call.method == QLatin1String("delete")) {
                state->entries.remove(key);
                result.success();
            } else {
                result.notImplemented();
            }
        });
    }

    ~InMemorySecureStorage()
    {
        if (m_engine)
            m_engine->setMethodCallHandler(QLatin1String(channel), {});
    }

    InMemorySecureStorage(const InMemorySecureStorage &) = delete;
    InMemorySecureStorage &operator=(const InMemorySecureStorage &) = delete;

    QMap<QString, QString> entries() const { return m_state->entries; }
    bool contains(const QString &key) const { return m_state->entries.contains(key); }
    QString entry(const QString &key) const { return m_state->entries.value(key); }
    void setEntry(const QString &key, const QString &value) { m_state->entries.insert(key, value); }
    void clearEntries() { m_state->entries.clear(); }

    /// Every call as "<method> <key>", oldest first.
    QStringList log() const { return m_state->log; }
    /// The calls of one method, keys only.
    QStringList keysOf(const QString &method) const
    {
        QStringList keys;
        for (const QString &line : m_state->log) {
            if (line.startsWith(method + QLatin1Char(' ')))
                keys.append(line.mid(method.size() + 1));
        }
        return keys;
    }
    void clearLog() { m_state->log.clear(); }

    /// Makes every later `method` call on `key` fail.
    void failOn(const QString &method, const QString &key) { m_state->failures.insert(method + QLatin1Char(' ') + key); }
    /// Makes every call fail, as a locked or missing keychain does.
    void setFailAll(bool fail) { m_state->failAll = fail; }
    void clearFailures()
    {
        m_state->failures.clear();
        m_state->failAll = false;
    }

private:
    struct State
    {
        QMap<QString, QString> entries;
        QStringList log;
        QSet<QString> failures;
        bool failAll = false;
    };

    QPointer<Engine> m_engine;
    std::shared_ptr<State> m_state;
};
