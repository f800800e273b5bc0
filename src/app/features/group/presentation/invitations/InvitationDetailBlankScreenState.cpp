/*
 * Sends the member's answer to a group invitation and reports the outcome as on-screen messages.
 * Accepting and rejecting both end in answer(), which builds the path, reads the stored token,
 * posts the request and sorts the reply. The busy flag spans that whole run and keeps a second
 * answer from starting. A status of 200 emits answered(); other outcomes show an error and leave
 * the screen ready for another try.
 */
#include "InvitationDetailBlankScreenState.h"

#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/network/SecureHttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/group/presentation/GroupColors.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// Runs once per screen object, from the constructor; answer() sends through a copy of the result.
HttpClient answerClient()
{
    ScreenHttpClient client;
    // Pinned like the shared client, though it shares nothing else with it.
    SecureHttpClient::applyTo(client);
    return client;
}

} // namespace

InvitationDetailBlankScreenState::InvitationDetailBlankScreenState(QObject *parent)
    : QObject(parent), m_client(answerClient())
{
}

// Shares invitationChanged with the group id, so setting both ids to new values emits it twice.
void InvitationDetailBlankScreenState::setInviteId(const QString &inviteId)
{
    if (inviteId == m_inviteId)
        return;
    m_inviteId = inviteId;
    Q_EMIT invitationChanged();
}

void InvitationDetailBlankScreenState::setGroupId(const QString &groupId)
{
    if (groupId == m_groupId)
        return;
    m_groupId = groupId;
    Q_EMIT invitationChanged();
}

void InvitationDetailBlankScreenState::setReason(const QString &reason)
{
    if (reason == m_reason)
        return;
    m_reason = reason;
    Q_EMIT reasonChanged();
}

void InvitationDetailBlankScreenState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

// The task starts running at once and sets busy before its first suspension, so a second tap finds
// the flag already set.
void InvitationDetailBlankScreenState::acceptInvitation()
{
    if (!m_busy)
        accept();
}

// Goes through the setter so that a bound text field also drops the reason typed earlier.
void InvitationDetailBlankScreenState::prepareRejection()
{
    setReason(QString());
}

// Returns whether the reason was acceptable, not whether the invitation was rejected: the request
// is still running by then. A reason of only spaces trims to empty and gives false.
bool InvitationDetailBlankScreenState::submitRejection()
{
    const QString reason = m_reason.trimmed();
    if (reason.isEmpty()) {
        ScreenMessages::error(QString::fromUtf8(reasonMissingText));
        return false;
    }
    if (!m_busy)
        reject(reason);
    return true;
}

void InvitationDetailBlankScreenState::openGroupPreview()
{
    const QUrl page = AppNavigator::pageUrl(QStringLiteral("features/group/presentation/screens/GroupSettingsScreen.qml"));
    const QVariantMap properties { { QStringLiteral("groupId"), m_groupId },
                                   { QStringLiteral("previewOnly"), true },
                                   { QStringLiteral("standalone"), true } };
    AppScope::current()->get<AppNavigator>()->push(page, properties);
}

QCoro::Task<> InvitationDetailBlankScreenState::accept()
{
    auto answering = answer(QStringLiteral("accept"), JsonBody(), QString::fromUtf8(acceptFailedText), true);
    co_await answering;
}

QCoro::Task<> InvitationDetailBlankScreenState::reject(QString reason)
{
    const JsonBody body { { QStringLiteral("reason"), reason } };
    auto answering = answer(QStringLiteral("reject"), body, QString::fromUtf8(rejectFailedText), false);
    co_await answering;
}

// The parameters are taken by value because the coroutine outlives the caller's temporaries.
QCoro::Task<> InvitationDetailBlankScreenState::answer(QString action, JsonBody body, QString refusedText, bool accepting)
{
    // Turns null when the screen is destroyed, so it is checked after each wait before a member is
    // touched.
    QPointer<InvitationDetailBlankScreenState> self(this);
    setBusy(true);
    const QString networkError = QString::fromUtf8(networkErrorPrefix);
    QString path;
    try {
        // For id "42" and action "accept" this gives "/invitations/42/accept". An id that cannot
        // be encoded ends here, before the token is read.
        path = QStringLiteral("/invitations/") + PathSegment::encode(m_inviteId) + QLatin1Char('/') + action;
    } catch (const InvalidPathSegment &) {
        ScreenMessages::error(refusedText);
        setBusy(false);
        co_return;
    }
    // Copies that outlive the screen while the request runs.
    const HttpClient client = m_client;
    auto readingToken = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;
    HttpRequest request;
    request.method = "POST";
    request.path = path;
    request.json = body;
    request.headers.set("Authorization", (QStringLiteral("Bearer ") + token.value_or(QString())).toUtf8());
    auto sending = client.send(request);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;

    if (result.isError()) {
        ScreenMessages::error(networkError + result.error().description());
    } else if (result.reply().status == 200) {
        if (accepting) {
            ScreenMessages::success(QString::fromUtf8(acceptedNotice));
        } else {
            // Read after the reply, so the notice follows the theme in use at that moment.
            AppTheme *theme = AppScope::current()->get<AppTheme>();
            const QColor warning = group_colors::warningColor(theme->isDark());
            ScreenMessages::colored(QString::fromUtf8(rejectedNotice), warning, AppTheme::onFill(warning));
        }
        // Cleared before the signal: a handler may destroy the screen, and nothing after the emit
        // uses a member.
        setBusy(false);
        Q_EMIT answered();
        co_return;
    } else if (!result.reply().json.isObject()) {
        // A refusal the service did not word: not an answer this screen can read.
        ScreenMessages::error(networkError
                              + QStringLiteral("balasan server tidak terbaca (status %1)").arg(result.reply().status));
    } else {
        // A missing "meta" or an unusable message falls back to the action's own refusal text.
        const QJsonValue meta = result.reply().json.toObject().value(QLatin1String("meta"));
        const std::optional<QString> message =
                meta.isObject() ? jsonText(meta.toObject().value(QLatin1String("message"))) : std::nullopt;
        ScreenMessages::error(message.value_or(refusedText));
    }
    setBusy(false);
}
