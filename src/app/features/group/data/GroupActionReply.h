#pragma once

#include "core/network/HttpResult.h"

#include <QString>

/// How the page reads the answer to one action on a group (saving its
/// settings, its invite policy, leaving, a member's role, removing,
/// blocking, ...).
///
/// The text to show is the service's own: "meta"."message", else a
/// top-level "message" (validation refusals carry it there). Without
/// one, a success reads "Selesai." and anything else the operation's own
/// failure text, so a refusal never reads as done.
struct GroupActionReply
{
    static constexpr auto doneText = "Selesai.";

    /// The service answered with a 2xx status.
    bool succeeded = false;
    /// The service answered 401: the session is over.
    bool unauthorized = false;
    /// A reply arrived at all (any status); false for a transport failure.
    bool answered = false;
    /// The status of the reply; 0 when none arrived.
    int status = 0;
    QString message;

    static GroupActionReply read(const HttpResult &result, const QString &failureText);
};
