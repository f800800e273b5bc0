#pragma once

#include "core/services/ShareService.h"

#include <QStringList>

/// Keeps every shared text exactly as it was handed over, in place of the
/// share dialog; each share completes at once, as if the dialog was closed.
/// Put it in a test's scope with `scope->replace<ShareService>(...)`.
class CapturingShareService : public ShareService
{
public:
    explicit CapturingShareService(QObject *parent = nullptr)
        : ShareService(parent)
    {
    }

    QCoro::Task<> share(QString text) override
    {
        shared.append(text);
        co_return;
    }

    QStringList shared;
};
