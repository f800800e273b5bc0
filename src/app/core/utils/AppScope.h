#pragma once

#include <QHash>
#include <QJSEngine>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

class Engine;
class QQmlEngine;

/// The app-wide scope: named holders (state containers and services) made on
/// first use and kept until the app ends, plus the values supplied at start.
/// One scope is current per run: the entry point makes it and hands it to the
/// engine; a test makes its own and may replace any holder before first use.
///
/// A holder is a QObject with a constructor taking its parent; it becomes a
/// child of the scope, so it ends with the scope, after the QML engine.
class AppScope : public QObject
{
    Q_OBJECT
public:
    explicit AppScope(Engine *engine = nullptr, QObject *parent = nullptr);
    ~AppScope() override;

    /// The scope of this run; null before one was made.
    static AppScope *current();

    Engine *engine() const { return m_engine; }

    /// The holder of type T, made on first use.
    template<typename T>
    T *get()
    {
        const std::type_index key(typeid(T));
        auto it = m_holders.find(key);
        if (it != m_holders.end() && it->second)
            return static_cast<T *>(it->second.data());
        T *holder = new T(this);
        m_holders[key] = holder;
        return holder;
    }

    /// Puts `holder` in place of T's holder (tests). The scope takes it over.
    template<typename T>
    void replace(T *holder)
    {
        holder->setParent(this);
        m_holders[std::type_index(typeid(T))] = holder;
    }

    /// A value supplied at start (for example the saved theme mode).
    void supply(const QString &name, const QVariant &value) { m_values.insert(name, value); }
    QVariant supplied(const QString &name, const QVariant &fallback = {}) const
    {
        return m_values.value(name, fallback);
    }

    /// What a QML singleton's `create` returns: the holder, owned by C++.
    template<typename T>
    static T *forQml()
    {
        static_assert(!std::is_default_constructible_v<T>,
                      "Qt 6.4 bypasses create() for a default-constructible singleton");
        T *holder = current()->get<T>();
        QJSEngine::setObjectOwnership(holder, QJSEngine::CppOwnership);
        return holder;
    }

private:
    Engine *m_engine;
    std::unordered_map<std::type_index, QPointer<QObject>> m_holders;
    QHash<QString, QVariant> m_values;
};

/// Declares the QML singleton factory of an app-wide holder. Qt 6.4 calls it
/// only when the holder has no default constructor: give such a holder a
/// constructor `explicit T(QObject *parent)` without a default argument, or
/// QML makes an instance of its own outside the scope.
#define ORVELIA_APP_HOLDER(Type)                                                                   \
public:                                                                                            \
    static Type *create(QQmlEngine *, QJSEngine *) { return AppScope::forQml<Type>(); }             \
                                                                                                   \
private:
