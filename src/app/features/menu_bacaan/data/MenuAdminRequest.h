#pragma once

#include "core/network/HttpClient.h"
#include "core/widgets/SnackBarHost.h"

#include <QCoroTask>
#include <QString>

/// The requests and messages that the administrators' reading-menu pages
/// share: each request goes through a strict client made for that one call
/// (no time-outs, only 2xx statuses are replies), to the configured API base
/// URL followed by the path, with "Accept: application/json" and the stored
/// session's bearer token when one is stored. A 401 is a failure like any
/// other here: these pages never start the sign-out path.
namespace menu_admin {

/// The configured API base URL followed by `path` as it is. Callers put ids
/// into `path` through `PathSegment::encode`.
QString url(const QString &path);

/// Sends one request; a JSON body goes out when `json` is defined.
QCoro::Task<HttpResult> send(QByteArray method, QString path, JsonBody json = {});

/// The text of a failed request, to follow a page's own words: the client's
/// description of the failure ("server menjawab dengan status 403", …).
QString errorText(const HttpResult &result);

/// The reading-menu pages' information message: the text in the brand's
/// on-navy colour on the brand navy.
void menuInfoSnackBar(const QString &text, int durationMs = SnackBarHost::defaultDurationMs);
/// Their error message: the text in the theme's on-error colour on its error colour.
void menuErrorSnackBar(const QString &text, int durationMs = SnackBarHost::defaultDurationMs);
/// A plain message in the snack bar's own colours.
void plainSnackBar(const QString &text, int durationMs = SnackBarHost::defaultDurationMs);

} // namespace menu_admin
