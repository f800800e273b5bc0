/*
 * Decides what may be done with a group member and carries it out. A tap on a row opens the
 * statistics directly or emits the entries its permission flags allow. The choice comes back
 * through choose: role changes start at once, while remove, block and unblock first emit a
 * confirmation and start only in confirm. Both kinds of request end in send, which adds the token,
 * shows the outcome and emits changed after a success so that listeners can reload. The row map is
 * passed along at each step and not kept here.
 */
#include "GroupMemberActions.h"

#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/group/data/GroupActionReply.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// Shared by sheetEntries and choose, so the offered entry and the tested action cannot drift
// apart.
const QString statisticsAction = QStringLiteral("statistics");

// choose finds an entry again by its "action" alone; the other keys are for display. An empty tone
// marks an ordinary entry.
QVariantMap entry(const QString &action, const QString &title, const QString &subtitle, const QString &icon,
                  const QString &tone = QString())
{
    return { { QStringLiteral("action"), action },
             { QStringLiteral("title"), title },
             { QStringLiteral("subtitle"), subtitle },
             { QStringLiteral("icon"), icon },
             { QStringLiteral("tone"), tone } };
}

bool allows(const QVariantMap &row, const char *key)
{
    // A missing key gives an invalid variant, which reads as false, so a row without the flag does
    // not get the action.
    return row.value(QLatin1String(key)).toBool();
}

QString userIdOf(const QVariantMap &row)
{
    return row.value(QStringLiteral("userId")).toString();
}

/// The person's name for the dialogs; "anggota ini" when the record has none.
QString dialogName(const QVariantMap &row)
{
    const QVariant name = row.value(QStringLiteral("givenName"));
    return name.isNull() ? QStringLiteral("anggota ini") : name.toString();
}

} // namespace

GroupMemberActions::GroupMemberActions(QObject *parent)
    : QObject(parent), m_client(ScreenHttpClient())
{
}

// Statistics come first for everyone, and the flags add the rest independently. A row with only
// canUnblock gets two entries, statistics and "Buka blokir"; one with canChangeRole and
// canModerate gets four.
QVariantList GroupMemberActions::sheetEntries(const QVariantMap &row)
{
    QVariantList entries;
    entries.append(entry(statisticsAction, QStringLiteral("Lihat statistik baca"), QString(),
                         QStringLiteral("bar_chart")));
    if (allows(row, "canChangeRole")) {
        const QString onlyHere = QStringLiteral("Hanya berlaku di grup ini");
        // Tested before the role, because a moderator appointed globally would otherwise be
        // offered a change that is meant for this group only. The "info" entry explains this, and
        // choose does nothing for it.
        if (row.value(QStringLiteral("roleSource")).toString() == QLatin1String("global")) {
            entries.append(entry(QStringLiteral("info"), QStringLiteral("Moderator dari menu Pengguna"),
                                 QStringLiteral("Otomatis moderator di semua grup yang diikuti."),
                                 QStringLiteral("info")));
        } else if (row.value(QStringLiteral("role")).toString() == QLatin1String("moderator")) {
            entries.append(entry(QStringLiteral("makeMember"), QStringLiteral("Jadikan anggota biasa"), onlyHere,
                                 QStringLiteral("person_remove")));
        } else {
            entries.append(entry(QStringLiteral("makeModerator"), QStringLiteral("Jadikan moderator grup"), onlyHere,
                                 QStringLiteral("shield")));
        }
    }
    if (allows(row, "canModerate")) {
        entries.append(entry(QStringLiteral("remove"), QStringLiteral("Keluarkan dari grup"),
                             QStringLiteral("Masih bisa bergabung lagi"), QStringLiteral("person_remove"),
                             QStringLiteral("warning")));
        entries.append(entry(QStringLiteral("block"), QStringLiteral("Blokir dari grup"),
                             QStringLiteral("Tidak bisa bergabung lagi sampai blokir dibuka"), QStringLiteral("block"),
                             QStringLiteral("error")));
    }
    if (allows(row, "canUnblock")) {
        entries.append(entry(QStringLiteral("unblock"), QStringLiteral("Buka blokir"),
                             QStringLiteral("Pengguna bisa bergabung lagi"), QStringLiteral("lock_open"),
                             QStringLiteral("success")));
    }
    return entries;
}

// Builds the dialog for the three actions that need one; another action gives an empty map.
// Blocking a person without a name gives the title "Blokir anggota ini?".
QVariantMap GroupMemberActions::confirmation(const QVariantMap &row, const QString &action)
{
    const QString name = dialogName(row);
    QString title;
    QString text;
    QString confirmText;
    if (action == QLatin1String("remove")) {
        title = QStringLiteral("Keluarkan ") + name + QStringLiteral("?");
        text = name + QStringLiteral(" akan dikeluarkan dari grup. Datanya tetap tersimpan dan ia masih bisa bergabung lagi.");
        confirmText = QStringLiteral("Keluarkan");
    } else if (action == QLatin1String("block")) {
        title = QStringLiteral("Blokir ") + name + QStringLiteral("?");
        text = name + QStringLiteral(" akan dikeluarkan dan tidak bisa bergabung lagi sampai pembuat grup, admin, "
                                     "atau developer membuka blokirnya.");
        confirmText = QStringLiteral("Blokir");
    } else if (action == QLatin1String("unblock")) {
        title = QStringLiteral("Buka blokir ") + name + QStringLiteral("?");
        text = name + QStringLiteral(" akan pindah ke kelompok Anggota Keluar dan bisa bergabung lagi.");
        confirmText = QStringLiteral("Buka blokir");
    } else {
        return {};
    }
    // Unblocking is shown as a success and the two removals as an error, although the sheet marks
    // "remove" only as a warning.
    return { { QStringLiteral("title"), title },
             { QStringLiteral("text"), text },
             { QStringLiteral("confirmText"), confirmText },
             { QStringLiteral("tone"), action == QLatin1String("unblock") ? QStringLiteral("success")
                                                                          : QStringLiteral("error") } };
}

void GroupMemberActions::tap(const QVariantMap &row)
{
    // A pending person has neither a sheet nor statistics to open, so the tap ends here.
    if (row.value(QStringLiteral("isPending")).toBool())
        return;
    // With none of the flags the sheet would hold the statistics entry alone, so that page is
    // opened directly.
    if (!allows(row, "canChangeRole") && !allows(row, "canModerate") && !allows(row, "canUnblock")) {
        openStatistics(row);
        return;
    }
    Q_EMIT sheetRequested(row, sheetEntries(row));
}

void GroupMemberActions::choose(const QVariantMap &row, const QString &action)
{
    // Only what the sheet offered for this person.
    bool offered = false;
    // The entries are built again from the row, so choosing follows the same rules as showing
    // them, and an action that was not offered is dropped.
    for (const QVariant &candidate : sheetEntries(row))
        offered = offered || candidate.toMap().value(QStringLiteral("action")).toString() == action;
    if (!offered)
        return;
    if (action == statisticsAction)
        openStatistics(row);
    else if (action == QLatin1String("makeModerator"))
        updateRole(userIdOf(row), QStringLiteral("moderator"));
    else if (action == QLatin1String("makeMember"))
        updateRole(userIdOf(row), QStringLiteral("member"));
    else if (action == QLatin1String("remove") || action == QLatin1String("block") || action == QLatin1String("unblock"))
        Q_EMIT confirmationRequested(row, action, confirmation(row, action));
}

void GroupMemberActions::confirm(const QVariantMap &row, const QString &action)
{
    // The flags are tested again for the confirmed action, since confirm can be called without
    // choose. Removing and blocking share canModerate, unblocking has its own flag, and other
    // words are ignored.
    const bool offered = (action == QLatin1String("unblock") && allows(row, "canUnblock"))
            || ((action == QLatin1String("remove") || action == QLatin1String("block")) && allows(row, "canModerate"));
    if (offered)
        moderate(userIdOf(row), action);
}

void GroupMemberActions::openStatistics(const QVariantMap &row)
{
    const QString userId = userIdOf(row);
    // The statistics page is addressed by user, so a row without an id opens nothing.
    if (userId.isEmpty())
        return;
    QVariantMap properties { { QStringLiteral("groupId"), m_groupId }, { QStringLiteral("userId"), userId } };
    const QVariant name = row.value(QStringLiteral("givenName"));
    // Name and picture are left out when null, so the page gets no such property instead of a null
    // one.
    if (!name.isNull())
        properties.insert(QStringLiteral("name"), name);
    const QVariant picture = row.value(QStringLiteral("givenPicture"));
    if (!picture.isNull())
        properties.insert(QStringLiteral("profilePicture"), picture);
    Q_EMIT statisticsRequested(properties);
}

// The arguments are taken by value because the coroutine may outlast the caller's strings. Both
// ids are encoded before anything is sent, and if either is refused the user sees the role failure
// text and no request starts.
QCoro::Task<> GroupMemberActions::updateRole(QString userId, QString role)
{
    QString path;
    try {
        path = QStringLiteral("/groups/") + PathSegment::encode(m_groupId) + QStringLiteral("/members/")
                + PathSegment::encode(userId) + QStringLiteral("/role");
    } catch (const InvalidPathSegment &) {
        ScreenMessages::error(QString::fromUtf8(roleFailureText));
        co_return;
    }
    auto sending = send("PUT", path, JsonBody { { QStringLiteral("role"), role } }, QString::fromUtf8(roleFailureText));
    co_await sending;
}

QCoro::Task<> GroupMemberActions::moderate(QString userId, QString action)
{
    QString path;
    try {
        // The action itself is the last part of the path, so "block" posts to
        // ".../members/<id>/block". confirm passes on only "remove", "block" or "unblock".
        path = QStringLiteral("/groups/") + PathSegment::encode(m_groupId) + QStringLiteral("/members/")
                + PathSegment::encode(userId) + QLatin1Char('/') + action;
    } catch (const InvalidPathSegment &) {
        ScreenMessages::error(QString::fromUtf8(moderationFailureText));
        co_return;
    }
    auto sending = send("POST", path, JsonBody(), QString::fromUtf8(moderationFailureText));
    co_await sending;
}

// Sends one request and reports it. failureText is handed to the reply reader together with the
// result. Only "PUT" is told apart; another method goes out as POST.
QCoro::Task<> GroupMemberActions::send(QByteArray method, QString path, JsonBody body, QString failureText)
{
    QPointer<GroupMemberActions> self(this);
    auto readingToken = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + token.value_or(QString()).toUtf8());
    // The coroutine's own copy, so a request under way does not rely on this object's member.
    const HttpClient client = m_client;
    HttpResult result;
    if (method == "PUT") {
        auto sending = client.put(path, body, headers);
        result = co_await sending;
    } else {
        auto sending = client.post(path, body, headers);
        result = co_await sending;
    }
    // When the owner has gone during the request, its outcome is dropped: no notice, no sign-out
    // handling and no signal.
    if (!self)
        co_return;
    const GroupActionReply answer = GroupActionReply::read(result, failureText);
    // Handled before the general failure, so an expired session shows no refusal notice from here.
    // The token passed on is the one this request carried, not one read again after the wait.
    // Nothing of this object is used afterwards, so no further check of self is needed.
    if (answer.unauthorized) {
        const QString sentToken = token.value_or(QString());
        auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await expiring;
        co_return;
    }
    if (!answer.succeeded) {
        // A refusal never reads as done.
        ScreenMessages::error(answer.message);
        co_return;
    }
    ScreenMessages::success(answer.message);
    // Emitted only after a success; a refusal changed nothing worth reloading.
    Q_EMIT changed();
}

// Waits until the page for adding members gives its result and then emits changed whatever that
// result was, since people may have been invited there before it closed. The guard covers this
// object being destroyed while the page is open.
QCoro::Task<> GroupMemberActions::openAddMember()
{
    QPointer<GroupMemberActions> self(this);
    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    const QUrl page = AppNavigator::pageUrl(QStringLiteral("features/group/presentation/screens/AddMemberScreen.qml"));
    const QVariantMap properties { { QStringLiteral("groupId"), m_groupId } };
    auto showing = navigator->pushForResult(page, properties);
    co_await showing;
    if (self)
        Q_EMIT changed();
}
