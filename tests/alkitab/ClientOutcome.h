#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

/// How a scripture or archive call ended: its value, or the text of its
/// failure. Both clients' failures have their message as their text form.
template<typename T>
struct ClientOutcome
{
    std::optional<T> value;
    std::optional<QString> failure;
};

template<typename T>
QCoro::Task<ClientOutcome<T>> captureClientOutcome(QCoro::Task<T> task)
{
    ClientOutcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (const std::exception &error) {
        outcome.failure = QString::fromUtf8(error.what());
    }
    co_return outcome;
}

/// Runs the call to its end. QCoro::waitFor never returns when the awaited
/// task throws, so the failure is caught inside a coroutine first.
template<typename T>
ClientOutcome<T> outcomeOf(QCoro::Task<T> task)
{
    QCoro::Task<ClientOutcome<T>> captured = captureClientOutcome(std::move(task));
    return QCoro::waitFor(captured);
}

inline QCoro::Task<bool> asDone(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

/// For calls that give nothing: the value is true when they succeeded.
inline ClientOutcome<bool> outcomeOfVoid(QCoro::Task<> task)
{
    return outcomeOf(asDone(std::move(task)));
}
