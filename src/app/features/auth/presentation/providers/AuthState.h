#pragma once

#include "features/auth/data/VerifyOtpResult.h"

#include <QString>

#include <optional>

/// The signed-in user's state as the screens see it. Immutable: changes are
/// made with `copyWith`.
struct AuthState
{
    bool isLoading = false;
    /// The message to show for the last failure.
    std::optional<QString> error;
    /// The server's error code of the last failure.
    std::optional<QString> errorCode;
    /// The last successful sign-in, OTP verification or picture change.
    std::optional<VerifyOtpResult> lastVerifyResult;
    /// The wait the server asked for after a refused OTP request.
    std::optional<int> retryAfterSeconds;

    /// What `copyWith` changes: a field left empty keeps its value; a clear
    /// flag sets its field to nothing and wins over a given value.
    struct Change
    {
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<QString> errorCode;
        std::optional<VerifyOtpResult> lastVerifyResult;
        std::optional<int> retryAfterSeconds;
        bool clearError = false;
        bool clearErrorCode = false;
        bool clearRetryAfter = false;
    };

    AuthState copyWith(const Change &change) const
    {
        AuthState next = *this;
        if (change.isLoading)
            next.isLoading = *change.isLoading;
        if (change.error)
            next.error = change.error;
        if (change.errorCode)
            next.errorCode = change.errorCode;
        if (change.lastVerifyResult)
            next.lastVerifyResult = change.lastVerifyResult;
        if (change.retryAfterSeconds)
            next.retryAfterSeconds = change.retryAfterSeconds;
        if (change.clearError)
            next.error.reset();
        if (change.clearErrorCode)
            next.errorCode.reset();
        if (change.clearRetryAfter)
            next.retryAfterSeconds.reset();
        return next;
    }

    bool operator==(const AuthState &) const = default;
};
