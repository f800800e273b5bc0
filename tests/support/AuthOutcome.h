#pragma once

#include "features/auth/data/AuthApiException.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

/// What an account call ended with: its failure's fields, or none. For the
/// suites that link the app.
struct AuthOutcome
{
    bool failed = false;
    QString message;
    std::optional<int> wait;
    std::optional<QString> code;
};

// QCoro::waitFor never returns when the awaited task throws: the failure is
// caught inside a coroutine of our own first.
template<typename T>
QCoro::Task<AuthOutcome> captureAuthOutcome(QCoro::Task<T> task)
{
    AuthOutcome outcome;
    try {
        co_await std::move(task);
    } catch (const AuthApiException &error) {
        outcome.failed = true;
        outcome.message = error.message();
        outcome.wait = error.retryAfterSeconds();
        outcome.code = error.errorCode();
    } catch (const std::exception &error) {
        outcome.failed = true;
        outcome.message = QStringLiteral("other: ") + QString::fromUtf8(error.what());
    }
    co_return outcome;
}

/// Runs the call to its end and tells how it ended.
template<typename T>
AuthOutcome outcomeOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(captureAuthOutcome(std::move(task)));
}
