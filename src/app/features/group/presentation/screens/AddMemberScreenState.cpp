/*
 * Checks a WhatsApp number and then invites its owner to the group. check asks the service about
 * the number, makes an invitation at once when there is no account, and stores the answer, the
 * name or link and a suggested message. invite depends on that stored answer: it posts an in-app
 * invitation for an account, or shares the link already obtained. Both are coroutines that may
 * outlive the screen, so after each wait they test a guarded pointer before touching members.
 * Changing the number hides the stored answer, and invite then does nothing until a new check.
 */
#include "AddMemberScreenState.h"

#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/services/ShareService.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"
#include "core/utils/PhoneFormatter.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrlQuery>

namespace {

/// "meta"."message" of a reply body in text form; nothing when the body or
/// its "meta" is not an object.
std::optional<QString> metaMessage(const QJsonValue &body)
{
    const QJsonValue meta = body.isObject() ? body.toObject().value(QLatin1String("meta")) : QJsonValue();
    return meta.isObject() ? jsonText(meta.toObject().value(QLatin1String("message"))) : std::nullopt;
}

/// "data" of a reply body when it is present and not null.
std::optional<QJsonValue> dataOf(const QJsonValue &body)
{
    // Absent and null are treated alike, so callers have one empty case; whether the value is an
    // object is left for them to test.
    if (!body.isObject())
        return std::nullopt;
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (data.isNull() || data.isUndefined())
        return std::nullopt;
    return data;
}

QString tokenHeader(const std::optional<QString> &token)
{
    // Without a stored token the header is sent with nothing after "Bearer ", and the service
    // decides what to answer.
    return QStringLiteral("Bearer ") + token.value_or(QString());
}

} // namespace

AddMemberScreenState::AddMemberScreenState(QObject *parent)
    : ScreenState(parent), m_client(ScreenHttpClient())
{
}

void AddMemberScreenState::setGroupId(const QString &groupId)
{
    if (groupId == m_groupId)
        return;
    m_groupId = groupId;
    Q_EMIT groupIdChanged();
}

void AddMemberScreenState::setPhoneText(const QString &text)
{
    if (text == m_phoneText)
        return;
    m_phoneText = text;
    Q_EMIT phoneTextChanged();
    // The answer belonged to the old text. Dropping it also stops invite, which needs m_registered
    // to be set.
    if (m_registered) {
        m_registered.reset();
        Q_EMIT outcomeChanged();
    }
}

void AddMemberScreenState::setMessageText(const QString &text)
{
    if (text == m_messageText)
        return;
    m_messageText = text;
    Q_EMIT messageTextChanged();
}

QString AddMemberScreenState::outcome() const
{
    // m_registered has three states: no value means no answer to show, and otherwise the inner
    // bool tells whether the number has an account. Testing the optional and testing its content
    // are therefore different questions.
    if (!m_registered)
        return QStringLiteral("none");
    return *m_registered ? QStringLiteral("registered") : QStringLiteral("unregistered");
}

QString AddMemberScreenState::outcomeText() const
{
    if (!m_registered)
        return {};
    if (!*m_registered)
        return QStringLiteral("Nomor WhatsApp belum terdaftar di aplikasi OVL.");
    if (!m_registeredName || m_registeredName->isEmpty())
        return QStringLiteral("Nomor WhatsApp terdaftar di OVL.");
    return QStringLiteral("Nomor WhatsApp terdaftar atas nama ") + *m_registeredName + QStringLiteral(" di OVL.");
}

QString AddMemberScreenState::shareText(const QString &message, const QString &link)
{
    return message + QStringLiteral("\n\nSilahkan klik link berikut ini untuk bergabung:\n") + link
            + QStringLiteral("\n\n*###!!! Jangan ubah isi pesan ini !!!###*");
}

void AddMemberScreenState::checkPhoneNumber()
{
    // One check at a time; a second press while one is running is dropped.
    if (!m_checking)
        check();
}

void AddMemberScreenState::sendInvitation()
{
    invite();
}

void AddMemberScreenState::setChecking(bool checking)
{
    if (checking == m_checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}

// The answer, name and link describe the same number, so they are cleared together and announced
// by one signal.
void AddMemberScreenState::clearOutcome()
{
    m_registered.reset();
    m_registeredName.reset();
    m_inviteLink.reset();
    Q_EMIT outcomeChanged();
}

void AddMemberScreenState::reset()
{
    // Written directly instead of through the setters, so the signals go out even when a field was
    // already empty, and the outcome is cleared once below.
    m_phoneText.clear();
    m_messageText.clear();
    Q_EMIT phoneTextChanged();
    Q_EMIT messageTextChanged();
    clearOutcome();
}

// Throws InvalidPathSegment when the group id cannot be used in a path; both callers catch it and
// show a notice.
QString AddMemberScreenState::invitePath() const
{
    return QStringLiteral("/groups/") + PathSegment::encode(m_groupId) + QStringLiteral("/invite");
}

bool AddMemberScreenState::fieldHolds(const QString &phone) const
{
    // Compares normalised numbers, so blanks added before or after the same number do not make a
    // running check stale.
    return PhoneFormatter::format(m_phoneText.trimmed()) == phone;
}

QCoro::Task<> AddMemberScreenState::check()
{
    QPointer<AddMemberScreenState> self(this);
    // Nothing is asked, and no invitation made, for a text without digits.
    const QString phone = PhoneFormatter::format(m_phoneText.trimmed());
    if (phone.isEmpty()) {
        ScreenMessages::error(QString::fromUtf8(emptyNumberText));
        co_return;
    }
    // Only an unregistered number needs this path, but it is built before anything is sent, so an
    // unusable group id ends the check without asking the service.
    QString path;
    try {
        path = invitePath();
    } catch (const InvalidPathSegment &) {
        ScreenMessages::error(QStringLiteral("Anda tidak bisa mengundang anggota ke grup ini."));
        co_return;
    }
    // Set after the early exits, which therefore need not switch it off. Each later exit does so,
    // except where the screen is gone. The old outcome is cleared now, so a failed check leaves
    // "none".
    setChecking(true);
    clearOutcome();

    // A copy held by the coroutine, so the requests do not depend on the screen's own member
    // staying alive.
    const HttpClient client = m_client;
    auto readingToken = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;
    HttpHeaders headers;
    headers.set("Authorization", tokenHeader(token).toUtf8());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("phone_number"), phone);
    auto checking = client.get(QStringLiteral("/users/check"), query, headers);
    const HttpResult checked = co_await checking;
    if (!self)
        co_return;
    // The number was changed meanwhile: this answer is about another one.
    if (!fieldHolds(phone)) {
        setChecking(false);
        co_return;
    }
    if (checked.isError()) {
        ScreenMessages::error(QStringLiteral("Error: ") + checked.error().description());
        setChecking(false);
        co_return;
    }
    // reply() is read only after isError() has been ruled out. Another status leaves data empty
    // and so shares the error branch below, which shows the service's message when there is one.
    const std::optional<QJsonValue> data = checked.reply().status == 200 ? dataOf(checked.reply().json) : std::nullopt;
    // An answer whose "data" cannot be read tells nothing about the number.
    if (!data || !data->isObject()) {
        ScreenMessages::error(QStringLiteral("Error: Exception: ")
                              + metaMessage(checked.reply().json).value_or(QStringLiteral("Gagal memeriksa nomor WhatsApp.")));
        setChecking(false);
        co_return;
    }
    const QJsonObject found = data->toObject();
    // Only a JSON true counts as registered. A missing field or another value, such as the text
    // "true", leads to the invitation below.
    const bool registered = found.value(QLatin1String("is_registered")) == QJsonValue(true);
    const std::optional<QString> name = jsonText(found.value(QLatin1String("name")));

    std::optional<QString> link;
    if (!registered) {
        // The service makes the invitation now and hands out its link.
        const JsonBody body { { QStringLiteral("phone_number"), phone }, { QStringLiteral("role_to_invite"), QStringLiteral("member") } };
        auto inviting = client.post(path, body, headers);
        const HttpResult invited = co_await inviting;
        if (!self)
            co_return;
        if (!fieldHolds(phone)) {
            setChecking(false);
            co_return;
        }
        if (invited.isError()) {
            ScreenMessages::error(QStringLiteral("Error: ") + invited.error().description());
            setChecking(false);
            co_return;
        }
        if (invited.reply().status != 200) {
            ScreenMessages::error(metaMessage(invited.reply().json)
                                          .value_or(QStringLiteral("Anda tidak bisa mengundang anggota ke grup ini.")));
            setChecking(false);
            co_return;
        }
        // A 200 without a readable link still counts as unregistered. link stays empty, and invite
        // then asks the user to press the arrow again.
        const std::optional<QJsonValue> inviteData = dataOf(invited.reply().json);
        if (inviteData && inviteData->isObject())
            link = jsonText(inviteData->toObject().value(QLatin1String("invite_link")));
    }

    // Stored only after the last wait, so the page never shows an answer whose link is still on
    // its way. The suggested message replaces whatever was in the message field.
    m_registered = registered;
    m_registeredName = registered ? name : std::nullopt;
    m_inviteLink = link;
    m_messageText = QString::fromUtf8(registered ? registeredMessage : unregisteredMessage);
    Q_EMIT messageTextChanged();
    Q_EMIT outcomeChanged();
    setChecking(false);
}

QCoro::Task<> AddMemberScreenState::invite()
{
    QPointer<AddMemberScreenState> self(this);
    const QString typed = m_phoneText.trimmed();
    // Without a shown outcome it is unknown which kind of invitation fits, so the press is ignored
    // without a notice.
    if (typed.isEmpty() || !m_registered)
        co_return;
    const QString phone = PhoneFormatter::format(typed);
    if (phone.isEmpty()) {
        ScreenMessages::error(QString::fromUtf8(emptyNumberText));
        co_return;
    }

    // check has already made the invitation for a number without an account, so this branch posts
    // nothing and only shares the link.
    if (!*m_registered) {
        if (!m_inviteLink) {
            ScreenMessages::error(QStringLiteral("Tautan undangan belum siap. Silakan klik tombol panah terlebih dahulu."));
            co_return;
        }
        // Built before the wait, so edits made to the message while the share dialog is open do
        // not change what is sent.
        const QString text = shareText(m_messageText, *m_inviteLink);
        auto sharing = AppScope::current()->get<ShareService>()->share(text);
        co_await sharing;
        if (!self)
            co_return;
        reset();
        co_return;
    }

    QString path;
    try {
        path = invitePath();
    } catch (const InvalidPathSegment &) {
        ScreenMessages::error(QStringLiteral("Error: Exception: Gagal mengirim undangan."));
        co_return;
    }
    const HttpClient client = m_client;
    auto readingToken = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;
    // From here the steps match the invitation in check, but for an existing account, and no link
    // is read from the reply.
    HttpHeaders headers;
    headers.set("Authorization", tokenHeader(token).toUtf8());
    const JsonBody body { { QStringLiteral("phone_number"), phone }, { QStringLiteral("role_to_invite"), QStringLiteral("member") } };
    auto inviting = client.post(path, body, headers);
    const HttpResult invited = co_await inviting;
    if (!self)
        co_return;
    if (invited.isError()) {
        ScreenMessages::error(QStringLiteral("Error: ") + invited.error().description());
        co_return;
    }
    // The failure branches leave the number, message and outcome in place, so the user can press
    // again without another check.
    if (invited.reply().status != 200) {
        ScreenMessages::error(QStringLiteral("Error: Exception: ")
                              + metaMessage(invited.reply().json).value_or(QStringLiteral("Gagal mengirim undangan.")));
        co_return;
    }
    ScreenMessages::success(QStringLiteral("Undangan berhasil dikirim dalam aplikasi!"));
    // Empties the form for the next person; with the outcome gone, another press sends nothing
    // until a new check.
    reset();
}
