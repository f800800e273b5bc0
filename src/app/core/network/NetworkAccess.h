#pragma once

#include <QString>

class QNetworkAccessManager;

/// The app's network access managers, one per TLS policy key, made on first
/// use and kept until the application object ends. Replies are their
/// children, never a screen's, so a request outlives the screen that started
/// it and its coroutine always gets its answer.
namespace NetworkAccess {

QNetworkAccessManager *manager(const QString &policyKey);

} // namespace NetworkAccess
