/*
 * Turns typed text into a join code and swaps the join screen for the preview page. openCode()
 * parses first and navigates only with a valid code and a usable navigator.
 */
#include "JoinGroupScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/group/data/JoinCodeApi.h"
#include "features/group/data/PendingJoinCode.h"

#include <QVariantMap>

JoinGroupScreenState::JoinGroupScreenState(QObject *parent)
    : QObject(parent)
{
}

QUrl JoinGroupScreenState::pageUrl()
{
    return AppNavigator::pageUrl(QStringLiteral("features/group/presentation/JoinGroupScreen.qml"));
}

QUrl JoinGroupScreenState::detailPageUrl()
{
    return PendingJoinCode::detailPageUrl();
}

bool JoinGroupScreenState::openCode(const QString &text)
{
    const std::optional<QString> code = JoinCodeApi::parse(text);
    if (!code) {
        ScreenMessages::error(QString::fromUtf8(invalidCodeText));
        return false;
    }
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    // Unlike an invalid code, this refusal shows no notice; the caller learns of it from the
    // result alone.
    if (!pages || !pages->hasCurrentState())
        return false;
    // In place of the join screen: going back from the preview returns to
    // whoever opened the join screen.
    QVariantMap properties;
    // The parsed code is handed on, not the text as typed.
    properties.insert(QStringLiteral("code"), *code);
    return pages->replace(detailPageUrl(), properties);
}
