/*
 * Serves a group's join code from two sides: a newcomer looks a group up by code and joins it,
 * while people with the invite right look it up by id to show or replace the code. The newcomer's
 * preview and acceptance share joinRefusal, the preview reporting its result as data and the
 * acceptance turning it into an error. The inviter's routes share invitableGroup for access and
 * codeInfo for the answer. The code, its use count and its last user live in the group itself, so
 * a change made by one route is seen by the next.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QDate>
#include <QJsonValue>

#include <optional>

#include <variant>

namespace {

const QString kAlreadyMember = QStringLiteral("Anda sudah menjadi anggota grup ini.");
// Covers three cases with one text: joining switched off, the group inactive, or the group
// archived.
const QString kClosed = QStringLiteral("Grup ini sedang tidak menerima anggota baru.");
const QString kUsed = QStringLiteral("Kode ini sudah dipakai.");

// A usedBy of 0 means nobody has used the code. A code that is not single-use is never used up,
// however high its usesCount climbs.
bool isUsedUp(const DemoGroups::JoinCode &code)
{
    return code.singleUse && code.usedBy != 0;
}

ApiReply unknownCode()
{
    return ApiReply::error(404, QStringLiteral("Kode gabung tidak ditemukan."), QStringLiteral("join_code_not_found"));
}

ApiReply unknownGroup()
{
    return ApiReply::error(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
}

/// Why a user may not join a group through its current code: the preview's
/// status, the refusal's status, message and error code. The preview and
/// the acceptance both ask here, so they always agree.
struct JoinRefusal
{
    // Coarser than errorCode: an expired join window and a full group both say "closed" here but
    // differ in errorCode.
    QString status;
    int httpStatus = 422;
    QString message;
    QString errorCode;
};

/// The last day a newcomer may still join, when the group limits it.
std::optional<QDate> lastJoinDay(const DemoGroups::Group &group)
{
    // Without a valid start date there is nothing to count from, so a group with a window but no
    // date has no last day.
    if (!group.joinWindowDays || !group.startDate.isValid())
        return std::nullopt;
    // A start on 1 March with a window of 7 days gives 8 March; a window of 0 leaves only the
    // start date and the days before it.
    return group.startDate.addDays(*group.joinWindowDays);
}

// The first matching reason wins, so the order decides what the user is told. Membership comes
// first: a member of a full or closed group hears "already_member", and so does the person whose
// own joining used up a single-use code. An empty result means the user may join.
std::optional<JoinRefusal> joinRefusal(const DemoGroups::Group &group, int userId)
{
    if (group.members.contains(userId))
        return JoinRefusal { QStringLiteral("already_member"), 422, kAlreadyMember, QStringLiteral("already_member") };
    if (group.isBlocked(userId)) {
        return JoinRefusal { QStringLiteral("blocked"), 403, QStringLiteral("Anda diblokir dari grup ini."),
                             QStringLiteral("blocked") };
    }
    if (!group.joinOpen || !group.active || group.archived)
        return JoinRefusal { QStringLiteral("closed"), 422, kClosed, QStringLiteral("join_closed") };
    const std::optional<QDate> lastDay = lastJoinDay(group);
    // Strictly later, so the last day itself still counts: with 8 March as the last day, joining
    // works on the 8th and is refused on the 9th.
    if (lastDay && QDate::currentDate() > *lastDay) {
        return JoinRefusal { QStringLiteral("closed"), 422, QStringLiteral("Masa bergabung grup ini sudah berakhir."),
                             QStringLiteral("join_window_closed") };
    }
    // extraMembers take up places too: with a limit of 5, 3 members and 2 extraMembers leave no
    // room.
    if (group.maxMember && group.members.size() + group.extraMembers >= *group.maxMember) {
        return JoinRefusal { QStringLiteral("closed"), 422, QStringLiteral("Jumlah anggota grup sudah mencapai batas."),
                             QStringLiteral("group_full") };
    }
    // Tested last, so "used" is reported only when the group itself would still take the user.
    if (isUsedUp(group.joinCode))
        return JoinRefusal { QStringLiteral("used"), 422, kUsed, QStringLiteral("join_code_used") };
    return std::nullopt;
}

// Gives JSON null for an id without a user, so the field stays present in the answer.
QJsonValue nameOf(const DemoStore &store, int userId)
{
    const std::optional<DemoUser> user = store.userById(userId);
    return user ? QJsonValue(user->name) : QJsonValue(QJsonValue::Null);
}

// Both the show and the regenerate route answer with this object, so a client can read them alike.
QJsonObject codeInfo(const DemoStore &store, const DemoGroups::Group &group)
{
    const DemoGroups::JoinCode &code = group.joinCode;
    const QString display = DemoGroups::displayCode(code.code);
    // The link carries the display form of the code and not the stored one.
    const QString link = QStringLiteral("ovl://join/") + display;
    // The status here speaks of the code alone: a group that is closed or full still shows
    // "active" until a single-use code has been used.
    return {
        { QStringLiteral("display_code"), display },
        { QStringLiteral("qr_value"), link },
        { QStringLiteral("share_url"), link },
        { QStringLiteral("status"), isUsedUp(code) ? QStringLiteral("used") : QStringLiteral("active") },
        { QStringLiteral("single_use"), code.singleUse },
        { QStringLiteral("uses_count"), code.usesCount },
        { QStringLiteral("used_by_name"), code.usedBy ? nameOf(store, code.usedBy) : QJsonValue(QJsonValue::Null) },
    };
}

/// The group of `{id}` when the user may show and replace its code.
std::variant<DemoGroups::Group *, ApiReply> invitableGroup(DemoStore &store, const ApiRequest &request)
{
    // An id that is not a number takes the same path as an unknown group and ends in the 404.
    bool ok = false;
    const int id = request.param(QStringLiteral("id")).toInt(&ok);
    DemoGroups::Group *group = ok ? store.groups().editableGroup(id) : nullptr;
    if (!group)
        return unknownGroup();
    // Whoever may invite people by the group's policy may show its code.
    if (!DemoGroups::peopleRights(*group, *request.user).invite) {
        return ApiReply::error(403, QStringLiteral("Anda tidak dapat mengundang anggota ke grup ini."),
                               QStringLiteral("forbidden"));
    }
    return group;
}

} // namespace

// Join codes: a newcomer previews and accepts a group's code; the group's
// owner and moderators show it and replace it.
void registerJoinCodeRoutes(DevServer &server)
{
    DemoStore &store = server.store();

    // A known code is answered with success even when the user may not join; the obstacle is
    // carried in "status" and "status_message". Only an unknown code is an error.
    server.route("GET", QStringLiteral("/join-codes/{code}"), [&store](ApiRequest &request) {
        DemoGroups::Group *group = store.groups().groupByCode(request.param(QStringLiteral("code")));
        if (!group)
            return unknownCode();
        const std::optional<JoinRefusal> refusal = joinRefusal(*group, request.user->id);
        const QString status = refusal ? refusal->status : QStringLiteral("valid");
        const QJsonValue message = refusal ? QJsonValue(refusal->message) : QJsonValue(QJsonValue::Null);
        return ApiReply::ok(QJsonObject {
                { QStringLiteral("code"), group->joinCode.code },
                { QStringLiteral("status"), status },
                { QStringLiteral("status_message"), message },
                { QStringLiteral("group_id"), group->id },
                { QStringLiteral("group_name"), group->name },
                { QStringLiteral("description"),
                  group->description.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(group->description) },
                { QStringLiteral("inviter_name"), nameOf(store, group->ownerId) },
        });
    });

    server.route("POST", QStringLiteral("/join-codes/{code}/accept"), [&store](ApiRequest &request) {
        DemoGroups::Group *group = store.groups().groupByCode(request.param(QStringLiteral("code")));
        if (!group)
            return unknownCode();
        // Asked again here because the group may have changed since the preview, and because a
        // client can accept without previewing at all.
        if (const std::optional<JoinRefusal> refusal = joinRefusal(*group, request.user->id))
            return ApiReply::error(refusal->httpStatus, refusal->message, refusal->errorCode);
        // Nothing is changed before this point, so a refused attempt neither adds a member nor
        // counts as a use.
        group->admit(request.user->id);
        // Counts joins by either kind of code. For a single-use code usedBy is set as well, after
        // which isUsedUp holds and the next newcomer is refused with "used".
        ++group->joinCode.usesCount;
        if (group->joinCode.singleUse)
            group->joinCode.usedBy = request.user->id;
        return ApiReply::ok(QJsonObject { { QStringLiteral("group_id"), group->id },
                                          { QStringLiteral("group_name"), group->name } },
                            QStringLiteral("Berhasil bergabung ke grup."));
    });

    server.route("GET", QStringLiteral("/groups/{id}/join-code"), [&store](ApiRequest &request) {
        auto found = invitableGroup(store, request);
        if (ApiReply *refusal = std::get_if<ApiReply>(&found))
            return *refusal;
        return ApiReply::ok(codeInfo(store, *std::get<DemoGroups::Group *>(found)));
    });

    server.route("POST", QStringLiteral("/groups/{id}/join-code/regenerate"), [&store](ApiRequest &request) {
        auto found = invitableGroup(store, request);
        if (ApiReply *refusal = std::get_if<ApiReply>(&found))
            return *refusal;
        DemoGroups::Group *group = std::get<DemoGroups::Group *>(found);
        // The code is replaced first and read through the same pointer afterwards, so the answer
        // shows the group's code as it stands after the change.
        store.groups().regenerateCode(group->id);
        return ApiReply::ok(codeInfo(store, *group), QStringLiteral("Kode baru dibuat."));
    });
}
