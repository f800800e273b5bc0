/*
 * Fetches the accounts over HTTP, keeps them as raw JSON and derives cards and chips from them
 * whenever the view reads a property. The search text, both filters and the loaded data feed one
 * selection, recomputed on each read, so there is no cached result to invalidate. A change to any
 * of these inputs is announced through the single viewChanged signal, which makes the view read
 * everything again. Saving an account goes through a separate coroutine that starts a reload after
 * success, so the list shows what the server holds rather than a local edit.
 */
#include "AdminUserManagementScreenState.h"

#include "core/network/PathSegment.h"
#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/theme/AppTheme.h"
#include "core/theme/StatusColors.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"
#include "core/utils/UserRoles.h"
#include "core/widgets/DeviceActivity.h"
#include "core/widgets/ScreenMessages.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/SignedInUserId.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>

namespace {

// Without a token the header is still set, with nothing after "Bearer ".
HttpHeaders bearer(const std::optional<QString> &token)
{
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + token.value_or(QString()).toUtf8());
    return headers;
}

// A missing or unrecognised role counts as member, so the icon and colour chosen from the result
// always belong to one of four known roles.
QString roleOf(const QJsonObject &user)
{
    const QString role = jsonText(user.value(QLatin1String("role"))).value_or(UserRoles::member);
    if (role == UserRoles::developer || role == UserRoles::admin || role == UserRoles::moderator)
        return role;
    return UserRoles::member;
}

QString roleIcon(const QString &role)
{
    if (role == UserRoles::developer)
        return QStringLiteral("code");
    if (role == UserRoles::admin)
        return QStringLiteral("admin_panel_settings");
    if (role == UserRoles::moderator)
        return QStringLiteral("gavel");
    return QStringLiteral("person");
}

// Does nothing when there is no scope or no snack bar host on display, so a finished save can
// report without checking first.
void showFloating(const QString &text, const QColor &background)
{
    AppScope *scope = AppScope::current();
    if (!scope || !scope->get<SnackBarHost>()->hasCurrentState())
        return;
    SnackBarHost::Message message;
    message.text = text;
    message.floating = true;
    message.backgroundColor = background;
    scope->get<SnackBarHost>()->show(message);
}

} // namespace

AdminUserManagementScreenState::AdminUserManagementScreenState(QObject *parent)
    : ScreenState(parent)
{
    // Cards and chips carry finished colours, not theme names, so a switch between light and dark
    // must make the view read them again.
    if (AppScope *scope = AppScope::current())
        connect(scope->get<AppTheme>(), &AppTheme::isDarkChanged, this, &AdminUserManagementScreenState::viewChanged);
    connect(this, &ScreenState::loadingChanged, this, &AdminUserManagementScreenState::viewChanged);
}

bool AdminUserManagementScreenState::dark() const
{
    AppScope *scope = AppScope::current();
    return scope && scope->get<AppTheme>()->isDark();
}

void AdminUserManagementScreenState::setQuery(const QString &query)
{
    // An unchanged text stops here; otherwise each signal would filter the whole list again for
    // every bound property.
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT viewChanged();
}

void AdminUserManagementScreenState::chooseStatus(const QString &key)
{
    // Choosing the selected key again clears it: with "unknown" active, a second "unknown" leaves
    // m_status empty, which switches the filter off.
    m_status = (key.isEmpty() || key == m_status) ? QString() : key;
    Q_EMIT viewChanged();
}

void AdminUserManagementScreenState::choosePlatform(const QString &key)
{
    // Works as a toggle like the status filter; the two are independent, and an account must pass
    // both to be shown.
    m_platform = (key.isEmpty() || key == m_platform) ? QString() : key;
    Q_EMIT viewChanged();
}

// Sets the same two members that a successful load fills, without any request, and announces them
// once.
void AdminUserManagementScreenState::setAccountsForTesting(const QJsonArray &accounts, const QString &ownId)
{
    m_accounts = accounts;
    m_ownId = ownId;
    Q_EMIT viewChanged();
}

QCoro::Task<> AdminUserManagementScreenState::load()
{
    // The screen can be destroyed while the coroutine is suspended. The guarded pointer becomes
    // null then, and it is tested after each wait that is followed by member access.
    QPointer<AdminUserManagementScreenState> self(this);
    // The own account is left out of the list, also after a restored session.
    auto asking = signedInUserId();
    const QString ownId = co_await asking;
    if (!self)
        co_return;
    // Stored before the accounts arrive, so the signal sent with the new list already leaves out
    // the own account.
    m_ownId = ownId;

    AuthTokenStorage storage;
    auto reading = storage.getToken();
    const std::optional<QString> token = co_await reading;
    if (!self)
        co_return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("per_page"), QString::number(perPage));
    const QString path = QStringLiteral("/admin/users");
    const HttpHeaders headers = bearer(token);
    auto getting = m_client.get(path, query, headers);
    const HttpResult result = co_await getting;
    if (!self)
        co_return;

    QString failure;
    if (result.isError()) {
        failure = transportFailureText(result.error());
    } else if (result.reply().status == 401) {
        // The session manager is given the very token this request carried. No member is used
        // after the wait, so the guard needs no further test here.
        const QString sentToken = token.value_or(QString());
        auto ending = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await ending;
        co_return;
    } else {
        // The list sits two levels deep, as in {"data": {"data": [...]}}. A value that is not an
        // object turns into an empty one, so {"data": []} yields no array and ends in the failure
        // text. An empty inner array is a valid answer and empties the list.
        const QJsonValue data = result.reply().object().value(QLatin1String("data"));
        const QJsonValue list = data.toObject().value(QLatin1String("data"));
        if (result.reply().status == 200 && list.isArray()) {
            m_accounts = list.toArray();
            Q_EMIT viewChanged();
            co_return;
        }
        failure = QStringLiteral("Exception: Gagal mengambil data pengguna.");
    }
    // Reached after a transport error or an unusable reply. m_accounts is untouched on this path,
    // so accounts from an earlier load stay visible.
    ScreenMessages::error(QStringLiteral("Error: ") + failure);
}

// The arguments are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
QCoro::Task<bool> AdminUserManagementScreenState::updateUser(QString id, JsonBody json)
{
    QPointer<AdminUserManagementScreenState> self(this);
    QString segment;
    try {
        // The id becomes part of the URL path, so it is encoded first. One that cannot be encoded
        // ends the save before the token is read or a request is sent.
        segment = PathSegment::encode(id);
    } catch (const InvalidPathSegment &) {
        ScreenMessages::error(QStringLiteral("Gagal menyimpan: Gagal memperbarui pengguna."));
        co_return false;
    }
    AuthTokenStorage storage;
    auto reading = storage.getToken();
    const std::optional<QString> token = co_await reading;
    const QString path = QStringLiteral("/admin/users/") + segment;
    const HttpHeaders headers = bearer(token);
    // The client lives in the coroutine's own frame instead of being the member, so the request
    // does not depend on the screen still existing. For the same reason the code after the wait
    // tests self only around the notices and the reload.
    const ScreenHttpClient client;
    auto putting = client.put(path, json, headers);
    const HttpResult result = co_await putting;

    QString failure;
    if (result.isError()) {
        failure = transportFailureText(result.error());
    } else if (result.reply().status == 200) {
        // With the screen gone the save still counts as done: the notice and the reload are
        // dropped, but the caller gets true.
        if (self) {
            AppScope *scope = AppScope::current();
            showFloating(QStringLiteral("Informasi pengguna berhasil disimpan."),
                         scope ? scope->get<AppTheme>()->successColor() : QColor());
            reload();
        }
        co_return true;
    } else if (result.reply().status == 401) {
        const QString sentToken = token.value_or(QString());
        auto ending = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await ending;
        co_return true;
    } else {
        const QJsonObject reply = result.reply().object();
        // The text is picked in order: the reply's meta message, then its top-level "message",
        // then the fixed sentence.
        failure = replyMetaMessage(reply)
                          .value_or(jsonText(reply.value(QLatin1String("message")))
                                            .value_or(QStringLiteral("Gagal memperbarui pengguna.")));
    }
    if (self) {
        AppScope *scope = AppScope::current();
        // The removal edits a string in place, so it works on a copy. A failure "Exception: X" is
        // shown as "Gagal menyimpan: X".
        showFloating(QStringLiteral("Gagal menyimpan: ") + QString(failure).remove(QStringLiteral("Exception: ")),
                     scope ? scope->get<AppTheme>()->colors().error : QColor());
    }
    co_return false;
}

// Walks all accounts on each call. The card list and the two chip rows each call it, so one
// viewChanged can cost several passes.
AdminUserSelection AdminUserManagementScreenState::selection() const
{
    return selectAdminUsers(m_accounts, m_ownId, m_query, m_status, m_platform);
}

// Takes the brightness as an argument and reads no instance state, so it also works without a
// scope. Any role other than the three tested gets the member blue.
QColor AdminUserManagementScreenState::roleIdentityColor(const QString &role, bool dark)
{
    if (role == UserRoles::developer)
        return QColor(dark ? 0xFFE57373 : 0xFFB71C1C);
    if (role == UserRoles::admin)
        return QColor(dark ? 0xFFCE93D8 : 0xFF7B1FA2);
    if (role == UserRoles::moderator)
        return AppTheme::successColorFor(dark ? AppTheme::Brightness::Dark : AppTheme::Brightness::Light);
    return QColor(dark ? 0xFF64B5F6 : 0xFF1565C0);
}

QColor AdminUserManagementScreenState::onChipFill(const QColor &color)
{
    // Fills brighter than 0.179 get black text, darker ones white. The black is partly transparent
    // (alpha 0xDE), which is why it goes through fromRgba: the plain QRgb constructor ignores
    // alpha.
    return StatusColors::relativeLuminance(color) > 0.179 ? QColor::fromRgba(0xDE000000) : QColor(Qt::white);
}

QVariantMap AdminUserManagementScreenState::card(const QJsonObject &user) const
{
    const QString role = roleOf(user);
    const DeviceStatusMeta &meta = DeviceStatusMeta::of(statusOf(user));
    AppScope *scope = AppScope::current();
    QString statusLine = meta.label;
    // A missing device becomes an empty object, so the lookups below find nothing and the optional
    // parts of the lines are left out.
    const QJsonObject device = user.value(QLatin1String("device")).toObject();
    if (const std::optional<QDateTime> seen = parseActivityTime(device.value(QLatin1String("last_seen_at"))))
        statusLine += QStringLiteral(" · ") + relativeTime(seen);
    QString deviceLine;
    // The version is only added to a known model: model "X1" with version "2.0" gives "X1 · v2.0",
    // while a version alone leaves the line empty.
    if (const std::optional<QString> model = jsonText(device.value(QLatin1String("device_model")))) {
        deviceLine = *model;
        if (const std::optional<QString> version = jsonText(device.value(QLatin1String("app_version"))))
            deviceLine += QStringLiteral(" · v") + *version;
    }
    const bool blocked = adminUserBlocked(user);
    // The reason reaches the card only when the account is blocked and the text is more than
    // blanks, so a reason left over on an unblocked account stays hidden.
    const QString reason = jsonText(user.value(QLatin1String("block_reason"))).value_or(QString());
    return QVariantMap {
        { QStringLiteral("id"), adminUserId(user) },
        { QStringLiteral("name"), jsonText(user.value(QLatin1String("name"))).value_or(QStringLiteral("Pengguna Tanpa Nama")) },
        { QStringLiteral("picture"), jsonText(user.value(QLatin1String("profile_picture"))).value_or(QString()) },
        { QStringLiteral("role"), role },
        { QStringLiteral("roleIcon"), roleIcon(role) },
        { QStringLiteral("roleColor"), roleIdentityColor(role, dark()) },
        { QStringLiteral("statusEmoji"), meta.emoji },
        { QStringLiteral("statusLine"), statusLine },
        { QStringLiteral("statusColor"), scope ? meta.color(*scope->get<AppTheme>()) : QColor() },
        { QStringLiteral("deviceLine"), deviceLine },
        { QStringLiteral("deviceIcon"), platformIconName(device.value(QLatin1String("device_platform"))) },
        { QStringLiteral("blocked"), blocked },
        { QStringLiteral("reasonLine"),
          blocked && !reason.trimmed().isEmpty() ? QStringLiteral("Ket: ") + reason : QString() },
    };
}

QVariantList AdminUserManagementScreenState::users() const
{
    QVariantList cards;
    const AdminUserSelection shown = selection();
    for (const QJsonValue &user : shown.shown)
        cards.append(card(user.toObject()));
    return cards;
}

QVariantList AdminUserManagementScreenState::statusChips() const
{
    // The counts come from the searched accounts before filtering, so they follow the query but
    // not the selected chips.
    const AdminUserSelection counts = selection();
    AppScope *scope = AppScope::current();
    const QColor navy = scope ? scope->get<AppTheme>()->brand().navy : QColor();
    QVariantList chips;
    const auto chip = [](const QString &key, const QString &label, const QColor &color, bool selected) {
        return QVariantMap { { QStringLiteral("key"), key },
                             { QStringLiteral("label"), label },
                             { QStringLiteral("color"), color },
                             { QStringLiteral("textColor"), selected ? onChipFill(color) : QColor() },
                             { QStringLiteral("selected"), selected } };
    };
    // This total also includes accounts whose status has no entry in DeviceStatusMeta, so it can
    // exceed the sum of the other chips.
    chips.append(chip(QString(), QStringLiteral("Semua %1").arg(counts.total), navy, m_status.isEmpty()));
    for (const DeviceStatusMeta &meta : DeviceStatusMeta::all()) {
        const int count = counts.perStatus.value(meta.key);
        // A status without accounts gets no chip unless it is the selected one. Without that
        // exception, a new search could remove the chip that shows the active filter and lets the
        // user clear it.
        if (count <= 0 && m_status != meta.key)
            continue;
        chips.append(chip(meta.key, QStringLiteral("%1 %2 %3").arg(meta.emoji, meta.label).arg(count),
                          scope ? meta.color(*scope->get<AppTheme>()) : QColor(), m_status == meta.key));
    }
    return chips;
}

QVariantList AdminUserManagementScreenState::platformChips() const
{
    const AdminUserSelection counts = selection();
    AppScope *scope = AppScope::current();
    const QColor navy = scope ? scope->get<AppTheme>()->brand().navy : QColor();
    const auto chip = [this](const QString &key, const QString &label, const QColor &color, const QString &icon) {
        // The first chip has an empty key, which equals m_platform exactly when no platform filter
        // is set.
        const bool selected = m_platform == key;
        return QVariantMap { { QStringLiteral("key"), key },
                             { QStringLiteral("label"), label },
                             { QStringLiteral("color"), color },
                             { QStringLiteral("textColor"), selected ? onChipFill(color) : QColor() },
                             { QStringLiteral("selected"), selected },
                             { QStringLiteral("icon"), icon } };
    };
    // Both platform chips stay in the row at a count of zero, unlike the status chips.
    return QVariantList {
        chip(QString(), QStringLiteral("Semua perangkat"), navy, QString()),
        chip(QStringLiteral("android"), QStringLiteral("Android %1").arg(counts.android), QColor(0xFF2E7D32),
             QStringLiteral("android")),
        chip(QStringLiteral("ios"), QStringLiteral("iOS %1").arg(counts.ios), navy, QStringLiteral("phone_iphone")),
    };
}

void AdminUserManagementScreenState::openEditor(const QString &id)
{
    AppScope *scope = AppScope::current();
    if (!scope)
        return;
    // Searches all loaded accounts, not just those shown, so a filter change between tap and call
    // does no harm. An id that matches none opens nothing.
    for (const QJsonValue &value : std::as_const(m_accounts)) {
        const QJsonObject user = value.toObject();
        if (adminUserId(user) != id)
            continue;
        // The editor receives a copy of the account as loaded, plus this object as the saver,
        // through which its changes come back.
        const QVariantMap properties { { QStringLiteral("user"), user.toVariantMap() },
                                       { QStringLiteral("currentUserId"), m_ownId },
                                       { QStringLiteral("saver"), QVariant::fromValue<QObject *>(this) } };
        scope->get<AppNavigator>()->push(
                AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/AdminEditUserScreen.qml")),
                properties);
        return;
    }
}
