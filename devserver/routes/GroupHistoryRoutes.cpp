/*
 * Reads and writes the history lines of a group through the DemoChat object handed in by the
 * caller, with the server's store supplying groups and members. Each handler starts with reader(),
 * which settles who may read and up to when; the two that post lines or reactions add
 * writerRefusal() on top. Input is validated next, then the chat is changed, and only after that
 * is the result broadcast to the group and returned.
 */
#include "Routes.h"

#include "DemoChat.h"
#include "DevServer.h"

#include <QJsonArray>

#include <memory>

namespace {

/// How long before now the demo takes a member who left to have left.
constexpr qint64 kLeftDaysAgo = 3;
// Compared with the trimmed text in UTF-16 units. The refusal message spells out 2000 as well, so
// the two must change together.
constexpr int kMaxChatLength = 2000;

/// Who may read a group's lines: its members all of them, a member who left
/// those up to leaving (`visibleUntil`); anyone else is refused.
struct Reader
{
    // Empty after a 404, so refusal must be tested before this is dereferenced. An invalid
    // visibleUntil means there is no time limit, which is the case for current members.
    std::optional<DemoGroups::Group> group;
    QDateTime visibleUntil;
    std::optional<ApiReply> refusal;
};

Reader reader(DemoStore &store, ApiRequest &request)
{
    Reader result;
    bool ok = false;
    const int id = request.param(QStringLiteral("id")).toInt(&ok);
    result.group = ok ? store.groups().group(id) : std::nullopt;
    if (!result.group) {
        result.refusal = ApiReply::error(404, QStringLiteral("Grup tidak ditemukan."), QStringLiteral("group_not_found"));
        return result;
    }
    const int userId = request.user->id;
    // Membership is tested before the list of leavers, so somebody who appears in both reads
    // without a limit.
    if (!store.groups().isMember(id, userId)) {
        if (!result.group->leftMembers.contains(userId)) {
            result.refusal = ApiReply::error(403, QStringLiteral("Anda bukan anggota grup ini."), QStringLiteral("forbidden"));
            return result;
        }
        // Derived from the current time rather than stored: a request on the 10th at 12:00 UTC
        // reads up to the 7th at 12:00, and the limit moves on with the clock.
        result.visibleUntil = QDateTime::currentDateTimeUtc().addDays(-kLeftDaysAgo);
    }
    return result;
}

/// Who may write: members of a group that is not archived.
std::optional<ApiReply> writerRefusal(DemoStore &store, const Reader &reader, int userId)
{
    // Must come first, since a refused reader may have no group to look at below.
    if (reader.refusal)
        return reader.refusal;
    // reader() has turned strangers away already, so whoever fails here is a member who left: he
    // may still read but not write, which is why the text says so.
    if (!store.groups().isMember(reader.group->id, userId))
        return ApiReply::error(403, QStringLiteral("Anda sudah keluar dari grup ini."), QStringLiteral("forbidden"));
    if (reader.group->archived)
        return ApiReply::error(403, QStringLiteral("Grup ini sudah diarsipkan."), QStringLiteral("group_archived"));
    return std::nullopt;
}

/// A JSON list of whole numbers or numeric texts; nothing when anything else is in it.
std::optional<QList<int>> idList(const QJsonValue &value)
{
    // An empty list is valid and differs from nothing, which callers answer with 422. A missing
    // key is no array and so counts as nothing.
    if (!value.isArray())
        return std::nullopt;
    QList<int> ids;
    for (const QJsonValue &item : value.toArray()) {
        bool ok = false;
        // Texts report success through ok, numbers are judged below. "12" and 12 are taken; 3.5
        // makes toInt(0) fall back to 0 and is refused, as are 0, -4 and true. One bad item
        // rejects the whole list, while duplicates are kept for the caller to handle.
        const int id = item.isString() ? item.toString().toInt(&ok) : item.toInt(0);
        if (item.isDouble())
            ok = id > 0 && double(id) == item.toDouble();
        if (!ok || id <= 0)
            return std::nullopt;
        ids.append(id);
    }
    return ids;
}

} // namespace

// A group's activity lines, page by page (or the page just before or after
// a line), newest first; writing chat lines
// with mentions and replies, reactions, read marks, mention reads and
// search. Members read every line; a member who left reads the lines up to
// leaving; others get 403. Writing needs a member of a group still open.
// Every new line and reaction change goes out live on the group's channel.
void registerGroupHistoryRoutes(DevServer &server, std::shared_ptr<DemoChat> chat)
{
    DemoStore &store = server.store();

    server.route("GET", QStringLiteral("/groups/{id}/histories"), [&store, chat](ApiRequest &request) {
        const Reader group = reader(store, request);
        if (group.refusal)
            return *group.refusal;
        // Pages by number (1 the newest), or the page just older than
        // "before_id" or just newer than "after_id".
        const bool before = request.query.hasQueryItem(QStringLiteral("before_id"));
        const bool after = request.query.hasQueryItem(QStringLiteral("after_id"));
        if (before || after) {
            bool ok = false;
            const int historyId = request.query.queryItemValue(before ? QStringLiteral("before_id") : QStringLiteral("after_id"))
                                          .toInt(&ok);
            // The two parameters exclude each other, so sending both is refused even when each is
            // a proper number, as is an empty or non-positive id.
            if ((before && after) || !ok || historyId <= 0) {
                return ApiReply::error(422, QStringLiteral("before_id atau after_id tidak valid."),
                                       QStringLiteral("validation_error"));
            }
            const DemoChat::Side side = before ? DemoChat::Side::Before : DemoChat::Side::After;
            return ApiReply::plain(
                    chat->pageBeside(store, group.group->id, request.user->id, side, historyId, group.visibleUntil));
        }
        const QString pageText = request.query.queryItemValue(QStringLiteral("page"));
        const int page = pageText.isEmpty() ? 1 : pageText.toInt();
        return ApiReply::plain(chat->page(store, group.group->id, request.user->id, page, group.visibleUntil));
    });

    server.route("GET", QStringLiteral("/groups/{id}/histories/search"), [&store, chat](ApiRequest &request) {
        const Reader group = reader(store, request);
        if (group.refusal)
            return *group.refusal;
        const QString query = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
        // A query of fewer than two characters after trimming is answered with an empty list, not
        // an error, so a client can search while the user is still typing.
        if (query.size() < 2)
            return ApiReply::plain({ { QStringLiteral("history_ids"), QJsonArray() } });
        return ApiReply::plain(
                { { QStringLiteral("history_ids"), chat->search(store, group.group->id, query, group.visibleUntil) } });
    });

    server.route("POST", QStringLiteral("/groups/{id}/histories/chat"), [&store, &server, chat](ApiRequest &request) {
        const Reader group = reader(store, request);
        const int userId = request.user->id;
        if (const std::optional<ApiReply> refusal = writerRefusal(store, group, userId))
            return *refusal;
        const int groupId = group.group->id;
        const QJsonObject body = request.json();
        const QString content = body.value(QLatin1String("content")).toString().trimmed();
        if (content.isEmpty() || content.size() > kMaxChatLength) {
            return ApiReply::error(422, QStringLiteral("Pesan tidak boleh kosong atau lebih dari 2000 karakter."),
                                   QStringLiteral("validation_error"));
        }
        QList<int> mentions;
        // The key may be absent, but a null under it is no list and is refused.
        if (body.contains(QLatin1String("mention_user_ids"))) {
            const std::optional<QList<int>> ids = idList(body.value(QLatin1String("mention_user_ids")));
            if (!ids)
                return ApiReply::error(422, QStringLiteral("Daftar sebutan tidak valid."), QStringLiteral("validation_error"));
            // Only members can be mentioned, each once, never oneself.
            for (const int id : *ids) {
                // Unsuitable ids are dropped silently instead of failing the message: if user 5
                // sends [5, 7, 7, 9] and 9 is no member, only 7 remains.
                if (id != userId && store.groups().isMember(groupId, id) && !mentions.contains(id))
                    mentions.append(id);
            }
        }
        // Zero means the line replies to nothing, as with an absent key or null. A text or a
        // fraction also turns into 0 in toInt(0) but is refused, because a value was given. The
        // line replied to must be in this same group.
        int replyToId = 0;
        if (body.contains(QLatin1String("reply_to_id")) && !body.value(QLatin1String("reply_to_id")).isNull()) {
            replyToId = body.value(QLatin1String("reply_to_id")).toInt(0);
            if (replyToId <= 0 || !chat->hasLine(store, groupId, replyToId))
                return ApiReply::error(422, QStringLiteral("Pesan yang dibalas tidak ditemukan."), QStringLiteral("validation_error"));
        }
        // The line is added before it is broadcast, and the object returned here goes unchanged to
        // both the channel and the sender, so both get the same data.
        const QJsonObject line = chat->addLine(store, groupId, userId, QStringLiteral("chat"), content, mentions, replyToId);
        server.realtime().toGroup(QString::number(groupId), QStringLiteral("GroupActivityCreated"),
                                  { { QStringLiteral("history"), line } });
        return ApiReply::ok(line, QStringLiteral("Pesan terkirim."), 201);
    });

    server.route("POST", QStringLiteral("/groups/{id}/histories/{historyId}/reactions"),
                 [&store, &server, chat](ApiRequest &request) {
                     const Reader group = reader(store, request);
                     const int userId = request.user->id;
                     if (const std::optional<ApiReply> refusal = writerRefusal(store, group, userId))
                         return *refusal;
                     const int groupId = group.group->id;
                     bool ok = false;
                     const int historyId = request.param(QStringLiteral("historyId")).toInt(&ok);
                     if (!ok || !chat->hasLine(store, groupId, historyId))
                         return ApiReply::error(404, QStringLiteral("Pesan tidak ditemukan."), QStringLiteral("not_found"));
                     const QString emoji = request.json().value(QLatin1String("emoji")).toString();
                     // The limit counts UTF-16 units, not visible signs: a family emoji of four
                     // people with three joiners takes 4 x 2 + 3 = 11.
                     if (emoji.isEmpty() || emoji.size() > 16)
                         return ApiReply::error(422, QStringLiteral("Emoji tidak valid."), QStringLiteral("validation_error"));
                     // The list returned by react() goes to the channel together with the line's
                     // id, so listeners can tell which line it belongs to.
                     const QJsonArray reactions = chat->react(store, groupId, historyId, userId, emoji);
                     server.realtime().toGroup(QString::number(groupId), QStringLiteral("GroupHistoryReactionUpdated"),
                                               { { QStringLiteral("history_id"), historyId },
                                                 { QStringLiteral("reactions"), reactions } });
                     return ApiReply::ok(reactions);
                 });

    server.route("POST", QStringLiteral("/groups/{id}/histories/mark-read"), [&store, chat](ApiRequest &request) {
        const Reader group = reader(store, request);
        // Only reading rights are needed, so a member who left, or a member of an archived group,
        // can still set read marks.
        if (group.refusal)
            return *group.refusal;
        const QJsonValue last = request.json().value(QLatin1String("last_history_id"));
        // Takes JSON numbers only, unlike idList(): the text "15" is refused, and 15.5 is too,
        // because toInt(0) gives 0 for a fraction.
        if (!last.isDouble() || last.toInt(0) <= 0)
            return ApiReply::error(422, QStringLiteral("last_history_id tidak valid."), QStringLiteral("validation_error"));
        return ApiReply::plain(chat->markRead(store, group.group->id, request.user->id, last.toInt()));
    });

    server.route("POST", QStringLiteral("/groups/{id}/histories/mentions/read"), [&store, chat](ApiRequest &request) {
        const Reader group = reader(store, request);
        if (group.refusal)
            return *group.refusal;
        const std::optional<QList<int>> ids = idList(request.json().value(QLatin1String("history_ids")));
        // One bad id refuses the request before any mention is marked, while an empty list passes
        // and is answered with OK.
        if (!ids)
            return ApiReply::error(422, QStringLiteral("history_ids tidak valid."), QStringLiteral("validation_error"));
        chat->markMentionsRead(store, group.group->id, request.user->id, *ids);
        return ApiReply::plain({ { QStringLiteral("message"), QStringLiteral("OK") } });
    });
}
