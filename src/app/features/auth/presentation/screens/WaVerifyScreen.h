#pragma once

#include "features/auth/data/WaVerifyInfo.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

/// The two ways into the verification by WhatsApp message. The login,
/// registration and forgotten-password screens reach the verification page
/// (and the password creation after it) only through these, and await
/// them: each completes when the page it opened has left the navigation
/// stack, popped or replaced by the page it handed over to.
class WaVerifyScreen
{
public:
    WaVerifyScreen() = delete;

    /// The verification page: `phone`, `info` (a `WaVerifyInfo`) and `resumed`.
    static QUrl pageUrl();
    /// The password creation: `phone` and `purpose` (the purpose's wire value).
    static QUrl createPasswordPageUrl();

    /// Opens the verification page for `phone`, or the password creation
    /// straight away when `info` is already verified.
    static QCoro::Task<> open(QString phone, WaVerifyInfo info, bool resumed = false);

    /// Asks the service for a verification this installation left open for
    /// `phone`; when one is pending or verified, opens it (resumed) and
    /// answers true once its page has left. False, with nothing opened,
    /// for any other status, any failure, or when `context` (the calling
    /// screen) is gone by the time the answer arrives.
    static QCoro::Task<bool> resumeIfAny(QPointer<QObject> context, QString phone);
};
