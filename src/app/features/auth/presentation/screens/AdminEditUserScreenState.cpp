/*
 * Holds an editable copy of one account beside the map it was received in. The form setters change
 * the copy, while the rules on the own account and on password resets read the received map, so
 * unsaved edits cannot alter them. A save is checked by `saveBody` and sent by the user list set
 * as `saver`; a password reset is posted from here with the stored token. The asynchronous steps
 * hold a `QPointer` to the page where they use it after a wait, because it may close meanwhile.
 */
#include "AdminEditUserScreenState.h"

#include "AdminUserManagementScreenState.h"
#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/platform/PlatformChannel.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"
#include "core/utils/PhoneFormatter.h"
#include "core/utils/UserRoles.h"
#include "core/widgets/DeviceActivity.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/CurrentUserRole.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonValue>
#include <QUrlQuery>

namespace {

// Goes through JSON so that an id or phone number received as a number or as text is read by the
// same `jsonText` rules. What gives no text becomes empty.
QString textOf(const QVariant &value)
{
    return jsonText(QJsonValue::fromVariant(value)).value_or(QString());
}

bool isKnownRole(const QString &role)
{
    return role == UserRoles::member || role == UserRoles::moderator || role == UserRoles::admin
        || role == UserRoles::developer;
}

} // namespace

AdminEditUserScreenState::AdminEditUserScreenState(QObject *parent)
    : QObject(parent)
{
}

// Replaces the whole form, dropping unsaved edits. The signals come last, so bindings never see a
// mix of two accounts.
void AdminEditUserScreenState::setUser(const QVariantMap &user)
{
    m_user = user;
    m_name = textOf(user.value(QStringLiteral("name")));
    m_phone = textOf(user.value(QStringLiteral("phone_number")));
    m_reason = textOf(user.value(QStringLiteral("block_reason")));
    const QString role = receivedRole();
    // An unknown role stays unchosen: it is never sent back silently.
    m_selectedRole = isKnownRole(role) ? role : QString();
    const QJsonValue blocked = QJsonValue::fromVariant(user.value(QStringLiteral("is_blocked")));
    // Accepts true or the number 1. A missing value, 0 or a text counts as not blocked.
    m_blocked = blocked == QJsonValue(true) || (blocked.isDouble() && blocked.toDouble() == 1);
    Q_EMIT userChanged();
    Q_EMIT formChanged();
    // `canResetPassword` depends on the account too but is announced by `viewerChanged`.
    Q_EMIT viewerChanged();
}

void AdminEditUserScreenState::setCurrentUserId(const QString &id)
{
    if (m_currentUserId == id)
        return;
    m_currentUserId = id;
    // `editingSelf` is announced by this signal and `canResetPassword` by the next, and both
    // compare with this id.
    Q_EMIT userChanged();
    Q_EMIT viewerChanged();
}

QObject *AdminEditUserScreenState::saver() const
{
    return m_saver.data();
}

void AdminEditUserScreenState::setSaver(QObject *saver)
{
    // An object of another type becomes null, and `runSave` then sends nothing. The list is not
    // owned: the `QPointer` empties itself when the list is destroyed.
    m_saver = qobject_cast<AdminUserManagementScreenState *>(saver);
    Q_EMIT saverChanged();
}

void AdminEditUserScreenState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT formChanged();
}

void AdminEditUserScreenState::setPhone(const QString &phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    Q_EMIT formChanged();
}

void AdminEditUserScreenState::setReason(const QString &reason)
{
    if (m_reason == reason)
        return;
    m_reason = reason;
    Q_EMIT formChanged();
}

void AdminEditUserScreenState::setSelectedRole(const QString &role)
{
    // An unknown role is ignored and the earlier choice stays, so the form can hold only a known
    // role or none.
    if (m_selectedRole == role || !isKnownRole(role))
        return;
    m_selectedRole = role;
    Q_EMIT formChanged();
}

void AdminEditUserScreenState::setBlocked(bool blocked)
{
    // The switch is off for the own account; nothing else may flip it either.
    if (m_blocked == blocked || editingSelf())
        return;
    m_blocked = blocked;
    Q_EMIT formChanged();
}

void AdminEditUserScreenState::setViewerRole(const QString &role)
{
    m_viewerIsDeveloper = isDeveloperRole(role);
    Q_EMIT viewerChanged();
}

QString AdminEditUserScreenState::userId() const
{
    return textOf(m_user.value(QStringLiteral("id")));
}

bool AdminEditUserScreenState::editingSelf() const
{
    const QString id = userId();
    // An empty id never matches. Otherwise an account without an id would count as the own one
    // while the viewer's id is not set yet.
    return !id.isEmpty() && id == m_currentUserId;
}

QString AdminEditUserScreenState::receivedRole() const
{
    const QVariant role = m_user.value(QStringLiteral("role"));
    // A missing or null role counts as member and is therefore preselected. An unknown text is
    // kept, so that `receivedRoleText` can show it.
    return role.isNull() ? UserRoles::member : textOf(role);
}

QString AdminEditUserScreenState::receivedRoleText() const
{
    const QString role = receivedRole();
    return isKnownRole(role) ? QString() : role;
}

// The own account is excluded first. Admin and developer accounts need a developer as viewer;
// other roles, unknown ones included, do not. The received role decides, so choosing "Member" in
// the form does not open the reset of an admin.
bool AdminEditUserScreenState::canResetPassword() const
{
    if (editingSelf())
        return false;
    const QString role = receivedRole();
    if (role != UserRoles::admin && role != UserRoles::developer)
        return true;
    return m_viewerIsDeveloper;
}

QVariantList AdminEditUserScreenState::roleOptions() const
{
    const auto option = [](const QString &value, const QString &text) {
        return QVariantMap { { QStringLiteral("value"), value }, { QStringLiteral("text"), text } };
    };
    QVariantList options;
    // Offered only for an account that already is a developer, so the list can keep that role but
    // not grant it.
    if (receivedRole() == UserRoles::developer)
        options.append(option(UserRoles::developer, QStringLiteral("Developer")));
    options.append(option(UserRoles::admin, QStringLiteral("Admin")));
    options.append(option(UserRoles::moderator, QStringLiteral("Moderator")));
    options.append(option(UserRoles::member, QStringLiteral("Member (User Biasa)")));
    return options;
}

// Follows the changing length of the list: "member" is at 2 for an ordinary account and at 3 for a
// developer's. Gives -1 while no role is chosen.
int AdminEditUserScreenState::selectedRoleIndex() const
{
    const QVariantList options = roleOptions();
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options.at(i).toMap().value(QStringLiteral("value")).toString() == m_selectedRole)
            return int(i);
    }
    return -1;
}

QString AdminEditUserScreenState::deviceEndpoint() const
{
    const QString id = userId();
    try {
        // `encode` throws for an id that cannot be a path segment; the endpoint is then empty
        // instead of pointing at a wrong path.
        return QStringLiteral("/admin/users/") + PathSegment::encode(id) + QStringLiteral("/devices");
    } catch (const InvalidPathSegment &) {
        return QString();
    }
}

QString AdminEditUserScreenState::deviceTitle() const
{
    // Trimmed so that an account without a name gives "Perangkat" with no space at the end.
    return (QStringLiteral("Perangkat ") + textOf(m_user.value(QStringLiteral("name")))).trimmed();
}

QString AdminEditUserScreenState::resetQuestion() const
{
    QString name = textOf(m_user.value(QStringLiteral("name")));
    if (!m_user.contains(QStringLiteral("name")) || m_user.value(QStringLiteral("name")).isNull())
        name = QStringLiteral("pengguna ini");
    return QStringLiteral("Password ") + name
        + QStringLiteral(" akan diganti dengan password sementara (berlaku 24 jam) dan semua sesi login-nya "
                         "dikeluarkan. Saat login, ")
        + name + QStringLiteral(" wajib membuat password baru.");
}

// Reads the phone field as it stands now, saved or not. Only digits are kept from the formatted
// number: "+62 812-3456" would give "628123456", which has 9 digits and passes the minimum of 8.
QString AdminEditUserScreenState::targetDigits() const
{
    QString digits;
    for (const QChar c : PhoneFormatter::format(m_phone)) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

QString AdminEditUserScreenState::temporaryPasswordMessage(const QString &password)
{
    return QStringLiteral("Password sementara akun Orvelia Anda: ") + password
        + QStringLiteral("\nBerlaku 24 jam. Setelah masuk, Anda akan diminta membuat password baru.");
}

QUrl AdminEditUserScreenState::whatsAppWebLink(const QString &digits, const QString &text)
{
    QString link = QStringLiteral("https://") + QLatin1String(whatsAppWebHost) + QLatin1Char('/') + digits;
    // The message holds spaces and a line break, and a password may hold "&" or "#". Unencoded,
    // these would break the link or cut the message short.
    if (!text.isEmpty())
        link += QStringLiteral("?text=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
    return QUrl(link, QUrl::StrictMode);
}

// Checks the reason first and the role second, and shows one message at a time. Called on each
// save, so it must stay free of changes to the form.
std::optional<JsonBody> AdminEditUserScreenState::saveBody() const
{
    if (m_blocked && m_reason.trimmed().isEmpty()) {
        ScreenMessages::error(QStringLiteral("Silakan masukkan alasan pemblokiran."));
        return std::nullopt;
    }
    if (m_selectedRole.isEmpty()) {
        ScreenMessages::error(QStringLiteral("Silakan pilih level / role pengguna."));
        return std::nullopt;
    }
    return JsonBody { { QStringLiteral("name"), m_name.trimmed() },
                      { QStringLiteral("phone_number"), PhoneFormatter::format(m_phone) },
                      { QStringLiteral("role"), m_selectedRole },
                      { QStringLiteral("is_blocked"), m_blocked },
                      { QStringLiteral("block_reason"), m_blocked ? m_reason.trimmed() : QString() } };
}

void AdminEditUserScreenState::save()
{
    runSave();
}

QCoro::Task<> AdminEditUserScreenState::runSave()
{
    // A second tap during a running save is dropped, so the same change is not sent twice.
    if (m_saving)
        co_return;
    const std::optional<JsonBody> body = saveBody();
    if (!body)
        co_return;
    QPointer<AdminEditUserScreenState> self(this);
    QPointer<AdminUserManagementScreenState> saver = m_saver;
    if (!saver)
        co_return;
    m_saving = true;
    Q_EMIT savingChanged();
    auto saving = saver->updateUser(userId(), *body);
    const bool ok = co_await saving;
    if (!self)
        co_return;
    // Cleared on failure as well, so the admin can try again. `saved` comes last because it closes
    // the page.
    m_saving = false;
    Q_EMIT savingChanged();
    if (ok)
        Q_EMIT saved();
}

void AdminEditUserScreenState::resetPassword()
{
    runReset();
}

QCoro::Task<> AdminEditUserScreenState::runReset()
{
    // Checked again here, since the method can be called whatever the button shows.
    if (!canResetPassword())
        co_return;
    QPointer<AdminEditUserScreenState> self(this);
    QString segment;
    try {
        // Encoded before the token is read, so an unusable id ends the reset without a request.
        segment = PathSegment::encode(userId());
    } catch (const InvalidPathSegment &) {
        ScreenMessages::error(QStringLiteral("Gagal reset password."));
        co_return;
    }
    AuthTokenStorage storage;
    auto reading = storage.getToken();
    const std::optional<QString> token = co_await reading;
    if (!self)
        co_return;
    const ScreenHttpClient client = ScreenHttpClient::withBearerToken(token.value_or(QString()));
    const QString path = QStringLiteral("/admin/users/") + segment + QStringLiteral("/reset-password");
    auto posting = client.post(path);
    const HttpResult result = co_await posting;
    if (!self)
        co_return;
    if (result.isError()) {
        ScreenMessages::error(transportFailureText(result.error()));
        co_return;
    }
    const QJsonObject body = result.reply().object();
    if (result.reply().status != 200) {
        // The server's own message is preferred; the fixed text stands in when the reply has none.
        ScreenMessages::error(replyMetaMessage(body).value_or(QStringLiteral("Gagal reset password.")));
        co_return;
    }
    // Held only while its dialog is open, and never written to a log.
    m_temporaryPassword = jsonText(body.value(QLatin1String("data")).toObject().value(QLatin1String("temporary_password")))
                                  .value_or(QString());
    Q_EMIT temporaryPasswordChanged();
}

void AdminEditUserScreenState::copyTemporaryPassword()
{
    if (!m_temporaryPassword)
        return;
    QGuiApplication::clipboard()->setText(*m_temporaryPassword);
    ScreenMessages::plain(QStringLiteral("Password disalin"));
}

void AdminEditUserScreenState::sendTemporaryPasswordByWhatsApp()
{
    if (!m_temporaryPassword || !canSendByWhatsApp())
        return;
    // Not awaited: `launch` is static and owns its copy of the link, so it does not depend on this
    // page.
    launch(whatsAppWebLink(targetDigits(), temporaryPasswordMessage(*m_temporaryPassword)));
}

void AdminEditUserScreenState::closeTemporaryPassword()
{
    m_temporaryPassword.reset();
    Q_EMIT temporaryPasswordChanged();
}

void AdminEditUserScreenState::openWhatsApp()
{
    runOpenWhatsApp();
}

QCoro::Task<> AdminEditUserScreenState::runOpenWhatsApp()
{
    const QString digits = targetDigits();
    // A number with 7 digits, such as "6281234", is refused before anything opens.
    if (digits.size() < minimumWhatsAppDigits) {
        ScreenMessages::plain(QStringLiteral("Nomor WhatsApp belum valid."));
        co_return;
    }
    QPointer<AdminEditUserScreenState> self(this);
    const QUrl app(QStringLiteral("whatsapp://send?phone=") + digits);
    auto openingApp = launch(app);
    // The installed app is tried first, and the web link only when that launch fails. Until the
    // last check the coroutine uses locals and static methods, so a closed page does no harm.
    if (co_await openingApp)
        co_return;
    const QUrl web = whatsAppWebLink(digits);
    auto openingWeb = launch(web);
    const bool opened = co_await openingWeb;
    if (!opened && self)
        ScreenMessages::plain(QStringLiteral("Tidak dapat membuka WhatsApp."));
}

QCoro::Task<bool> AdminEditUserScreenState::launch(QUrl url)
{
    QVariantMap arguments;
    // Fully encoded, so the escapes in the message text reach the launcher unchanged.
    arguments.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
    const PlatformChannel launcher(QStringLiteral("orvelia/url_launcher"));
    const QString method = QStringLiteral("launch");
    const QVariant launchArguments = arguments;
    auto launching = launcher.invoke(method, launchArguments);
    const ChannelReply reply = co_await launching;
    // Success needs both a good reply and the value true; a launcher that answers false sends
    // `runOpenWhatsApp` on to the web link.
    co_return reply.ok() && reply.value.toBool();
}

// Runs once QML has finished creating the object and set its initial properties.
void AdminEditUserScreenState::componentComplete()
{
    readViewerRole();
}

QCoro::Task<> AdminEditUserScreenState::readViewerRole()
{
    AppScope *scope = AppScope::current();
    if (!scope)
        co_return;
    QPointer<AdminEditUserScreenState> self(this);
    // Waits until the role is known. Until then `m_viewerIsDeveloper` stays false, so the reset of
    // admin and developer accounts is closed at first.
    auto reading = scope->get<CurrentUserRole>()->value();
    const QString role = co_await reading;
    if (!self)
        co_return;
    setViewerRole(role);
}
