/*
 * Holds a single join code in a function-local static until it is opened or cleared; the slot is
 * shared by all callers and has no lock.
 */
#include "PendingJoinCode.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"

#include <QVariantMap>

#include <utility>

namespace {

std::optional<QString> &slot()
{
    static std::optional<QString> s_code;
    return s_code;
}

} // namespace

std::optional<QString> PendingJoinCode::code()
{
    return slot();
}

void PendingJoinCode::setCode(const QString &code)
{
    slot() = code;
}

void PendingJoinCode::clear()
{
    slot().reset();
}

QUrl PendingJoinCode::detailPageUrl()
{
    return AppNavigator::pageUrl(QStringLiteral("features/group/presentation/JoinCodeDetailScreen.qml"));
}

bool PendingJoinCode::openIfAny()
{
    // Taking the code empties the slot before the navigator is checked, so a code is tried at most
    // once; false can also mean it was dropped.
    const std::optional<QString> code = std::exchange(slot(), std::nullopt);
    if (!code)
        return false;
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    if (!pages || !pages->hasCurrentState())
        return false;
    QVariantMap properties;
    properties.insert(QStringLiteral("code"), *code);
    return pages->push(detailPageUrl(), properties);
}
