/*
 * Builds and serves each group's chat history in memory. Work on a group goes through linesOf(),
 * which makes the lines on first use and sets the members' read marks with them, so marks have to
 * be looked up after it has run. A page is made by visibleLines(), which filters the lines and
 * turns their order, then pageCounts() and lineJson(). Ids come from one counter shared by the
 * groups, so within a group a higher id is a later line and marks compare as plain numbers. Line
 * pointers aim into m_lines and hold only until that storage changes.
 */
#include "DemoChat.h"

#include <algorithm>

namespace {

// An id without a user becomes JSON null, so the key that holds it is still sent.
QJsonValue userJson(const DemoStore &store, int userId)
{
    const std::optional<DemoUser> user = store.userById(userId);
    return user ? QJsonValue(user->toPublicJson()) : QJsonValue(QJsonValue::Null);
}

QString firstName(const DemoStore &store, int userId)
{
    const std::optional<DemoUser> user = store.userById(userId);
    return user ? user->name.section(QLatin1Char(' '), 0, 0) : QStringLiteral("Anggota");
}

/// The whole name, as a mention in a chat line writes it after its "@".
QString fullName(const DemoStore &store, int userId)
{
    const std::optional<DemoUser> user = store.userById(userId);
    return user ? user->name : QStringLiteral("Anggota");
}

const QStringList kMessages {
    QStringLiteral("Selamat pagi semuanya, sudah baca bagian hari ini?"),
    QStringLiteral("Ayat tentang kasih itu sangat menguatkan saya minggu ini."),
    QStringLiteral("Amin, terima kasih sudah berbagi."),
    QStringLiteral("Saya agak terlambat hari ini, nanti malam saya lanjutkan."),
    QStringLiteral("Ada yang mau berbagi renungan singkat?"),
    QStringLiteral("Tetap semangat membaca ya!"),
    QStringLiteral("Doakan keluarga saya yang sedang sakit."),
};

} // namespace

// Returns the stored list itself, so what callers change stays. A group the store does not know
// gets an empty list, which is kept like the others. Inserting another group's lines may move the
// hash's entries, so do not hold the reference across a call for a different group.
QList<DemoChat::Line> &DemoChat::linesOf(const DemoStore &store, int groupId)
{
    auto it = m_lines.find(groupId);
    if (it != m_lines.end())
        return *it;
    QList<Line> lines;
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    if (group) {
        const QList<int> people = group->members.keys();
        // The member furthest behind sets the length of a small group's list: 12 unread lines give
        // 28 lines, while 8 or fewer give 24. The 16 extra leave room for lines that do not count
        // as unread, such as attendance and the member's own.
        int mostUnread = 0;
        for (const int count : group->unreadChat)
            mostUnread = qMax(mostUnread, count);
        // The group with the most people gets a long history to page, search and jump through.
        const int total = people.size() >= 4 ? bigGroupLines : qMax(24, mostUnread + 16);
        // Ending ten minutes ago keeps these lines older than those addLine() appends, so list, id
        // and time order agree.
        const QDateTime newest = QDateTime::currentDateTimeUtc().addSecs(-600);
        for (int i = 0; i < total; ++i) {
            Line line;
            line.id = m_nextId++;
            // Counted back from the newest line in steps of five hours: in a list of 24, the first
            // line is 115 hours older than the last.
            line.createdAt = newest.addSecs(-qint64(total - 1 - i) * 5 * 3600);
            line.userId = people.at(i % people.size());
            if (i == 0) {
                line.type = QStringLiteral("member_joined");
                line.userId = people.last();
                line.content = firstName(store, line.userId) + QStringLiteral(" bergabung ke grup");
            } else if (i % 7 == 3) {
                line.type = QStringLiteral("attendance");
                line.content = firstName(store, line.userId) + QStringLiteral(" telah SELESAI membaca bacaan hari ini");
            } else {
                line.type = QStringLiteral("chat");
                line.content = kMessages.at(i % kMessages.size());
                if (i % 9 == 4) {
                    // Someone else mentions each member in turn.
                    int mentioned = people.at((i / 9) % people.size());
                    if (mentioned == line.userId)
                        mentioned = people.at((i / 9 + 1) % people.size());
                    line.mentions.append(mentioned);
                    line.content = QLatin1Char('@') + fullName(store, mentioned) + QLatin1Char(' ') + line.content;
                }
                if (i % 5 == 1) {
                    line.reactions.append(QJsonObject {
                            { QStringLiteral("emoji"), QStringLiteral("\U0001F64F") },
                            { QStringLiteral("user"), userJson(store, people.first()) },
                            { QStringLiteral("created_at"), line.createdAt.addSecs(60).toString(Qt::ISODate) } });
                }
            }
            lines.append(line);
        }
        // Each member has read up to the line that leaves their demo count
        // of other people's chat lines unread.
        for (const int person : people) {
            int unread = group->unreadChat.value(person);
            int lastRead = lines.last().id;
            for (int i = int(lines.size()) - 1; i >= 0 && unread > 0; --i) {
                lastRead = i > 0 ? lines.at(i - 1).id : 0;
                if (lines.at(i).type == QLatin1String("chat") && lines.at(i).userId != person)
                    --unread;
            }
            m_lastRead.insert({ groupId, person }, lastRead);
            // Starts level with the read mark, but markRead() and addLine() do not move it: later
            // mentions need markMentionsRead().
            m_mentionFloor.insert({ groupId, person }, lastRead);
        }
    }
    return *m_lines.insert(groupId, lines);
}

QJsonObject DemoChat::lineJson(const DemoStore &store, const Line &line) const
{
    QJsonArray mentions;
    for (const int userId : line.mentions)
        mentions.append(QJsonObject { { QStringLiteral("user_id"), userId }, { QStringLiteral("user"), userJson(store, userId) } });
    return {
        { QStringLiteral("id"), line.id },
        { QStringLiteral("type"), line.type },
        { QStringLiteral("user_id"), line.userId },
        { QStringLiteral("user"), userJson(store, line.userId) },
        { QStringLiteral("content"), line.content },
        { QStringLiteral("created_at"), line.createdAt.toString(Qt::ISODate) },
        { QStringLiteral("reply_to"), line.replyTo.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(line.replyTo) },
        { QStringLiteral("mentions"), mentions },
        { QStringLiteral("reactions"), line.reactions },
    };
}

// An invalid `visibleUntil` means no limit. Use the pointers before a line is added, since
// appending may move the lines they aim at.
QList<const DemoChat::Line *> DemoChat::visibleLines(const DemoStore &store, int groupId, const QDateTime &visibleUntil)
{
    const QList<Line> &all = linesOf(store, groupId);
    QList<const Line *> visible;
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (!visibleUntil.isValid() || it->createdAt <= visibleUntil)
            visible.append(&*it);
    }
    return visible;
}

// Looks in m_lines directly and does not build a missing group, so visibleLines() has to run
// first, as both page methods do.
QJsonObject DemoChat::pageCounts(const QList<const Line *> &visible, int groupId, int userId)
{
    const QList<Line> &all = m_lines.value(groupId);
    // Someone without a mark, such as a user who was no member when the lines were made, counts as
    // having read everything up to the newest line.
    const int lastRead = m_lastRead.value({ groupId, userId }, all.isEmpty() ? 0 : all.last().id);
    const int mentionFloor = m_mentionFloor.value({ groupId, userId }, all.isEmpty() ? 0 : all.last().id);
    const QSet<int> readMentions = m_readMentions.value({ groupId, userId });
    int unread = 0;
    QJsonArray mentionIds;
    QJsonArray unreadMentionIds;
    for (const Line *line : visible) {
        if (line->id > lastRead && line->type == QLatin1String("chat") && line->userId != userId)
            ++unread;
        if (line->mentions.contains(userId)) {
            mentionIds.append(line->id);
            // A mention stays unread until read as a mention, moving the read mark does not read it.
            if (line->id > mentionFloor && !readMentions.contains(line->id))
                unreadMentionIds.append(line->id);
        }
    }
    return {
        { QStringLiteral("per_page"), pageSize },
        { QStringLiteral("total"), int(visible.size()) },
        { QStringLiteral("unread_chat_count"), unread },
        { QStringLiteral("last_read_history_id"), lastRead },
        { QStringLiteral("mention_history_ids"), mentionIds },
        { QStringLiteral("unread_mention_history_ids"), unreadMentionIds },
    };
}

QJsonObject DemoChat::page(const DemoStore &store, int groupId, int userId, int page, const QDateTime &visibleUntil)
{
    const QList<const Line *> visible = visibleLines(store, groupId, visibleUntil);
    QJsonObject reply = pageCounts(visible, groupId, userId);
    const int total = int(visible.size());
    // Rounds up and clamps: 45 lines make (45 + 19) / 20 = 3 pages, so page 9 answers as page 3
    // with indexes 40 to 44, and page 0 as page 1. Without lines there is still one page, an empty
    // one.
    const int lastPage = qMax(1, (total + pageSize - 1) / pageSize);
    const int current = qBound(1, page, lastPage);
    QJsonArray data;
    for (int i = (current - 1) * pageSize; i < qMin(total, current * pageSize); ++i)
        data.append(lineJson(store, *visible.at(i)));
    reply.insert(QStringLiteral("data"), data);
    reply.insert(QStringLiteral("current_page"), current);
    reply.insert(QStringLiteral("last_page"), lastPage);
    return reply;
}

QJsonObject DemoChat::pageBeside(const DemoStore &store, int groupId, int userId, Side side, int historyId,
                                 const QDateTime &visibleUntil)
{
    // With ids 1 to 100 and `historyId` 50, After collects 51, 52 and onwards, keeps 51 to 70 and
    // turns them round to run from 70 down to 51. Cutting the newest-first list instead would give
    // 100 to 81 and leave a gap next to the id. The id itself falls on neither side, and no line
    // needs to have it.
    const QList<const Line *> visible = visibleLines(store, groupId, visibleUntil);
    QJsonObject reply = pageCounts(visible, groupId, userId);
    // The lines on that side, nearest to the id first.
    QList<const Line *> beside;
    if (side == Side::Before) {
        for (const Line *line : visible) {
            if (line->id < historyId)
                beside.append(line);
        }
    } else {
        for (auto it = visible.crbegin(); it != visible.crend(); ++it) {
            if ((*it)->id > historyId)
                beside.append(*it);
        }
    }
    QList<const Line *> taken = beside.mid(0, pageSize);
    if (side == Side::After)
        std::reverse(taken.begin(), taken.end());
    QJsonArray data;
    for (const Line *line : std::as_const(taken))
        data.append(lineJson(store, *line));
    reply.insert(QStringLiteral("data"), data);
    reply.insert(QStringLiteral("has_more"), beside.size() > pageSize);
    return reply;
}

// Takes no account of `visibleUntil`; hasLine() adds that test. The pointer leads to the stored
// line, which lets react() change it in place.
DemoChat::Line *DemoChat::findLine(const DemoStore &store, int groupId, int historyId)
{
    QList<Line> &lines = linesOf(store, groupId);
    for (Line &line : lines) {
        if (line.id == historyId)
            return &line;
    }
    return nullptr;
}

bool DemoChat::hasLine(const DemoStore &store, int groupId, int historyId, const QDateTime &visibleUntil)
{
    const Line *line = findLine(store, groupId, historyId);
    return line && (!visibleUntil.isValid() || line->createdAt <= visibleUntil);
}

QJsonObject DemoChat::addLine(const DemoStore &store, int groupId, int userId, const QString &type,
                              const QString &content, const QList<int> &mentions, int replyToId)
{
    // The quote is copied before the new line is appended, because appending may move the line
    // that `quoted` points at. It keeps the text as it was then. A reply id of 0, or one not found
    // in this group, leaves the quote empty, which lineJson() sends as null.
    QJsonObject replyTo;
    if (const Line *quoted = replyToId > 0 ? findLine(store, groupId, replyToId) : nullptr) {
        replyTo = { { QStringLiteral("id"), quoted->id },
                    { QStringLiteral("user"), userJson(store, quoted->userId) },
                    { QStringLiteral("content"), quoted->content } };
    }
    QList<Line> &lines = linesOf(store, groupId);
    Line line;
    line.id = m_nextId++;
    line.type = type;
    line.userId = userId;
    line.content = content;
    line.createdAt = QDateTime::currentDateTimeUtc();
    line.mentions = mentions;
    line.replyTo = replyTo;
    lines.append(line);
    // Writing a line reads everything before it.
    m_lastRead.insert({ groupId, userId }, line.id);
    return lineJson(store, line);
}

QJsonArray DemoChat::react(const DemoStore &store, int groupId, int historyId, int userId, const QString &emoji)
{
    Line *line = findLine(store, groupId, historyId);
    if (!line)
        return {};
    // Rebuilds the list without this user's reaction, then adds the new one at the end unless it
    // was the same emoji. Someone with a heart who sends a heart ends with none; sending a thumb
    // replaces the heart. This keeps one reaction per user.
    QJsonArray kept;
    bool tookBack = false;
    for (const QJsonValue &reaction : std::as_const(line->reactions)) {
        const QJsonObject object = reaction.toObject();
        if (object.value(QLatin1String("user")).toObject().value(QLatin1String("id")).toInt() == userId) {
            tookBack = object.value(QLatin1String("emoji")).toString() == emoji;
            continue;
        }
        kept.append(object);
    }
    if (!tookBack) {
        kept.append(QJsonObject { { QStringLiteral("emoji"), emoji },
                                  { QStringLiteral("user"), userJson(store, userId) },
                                  { QStringLiteral("created_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate) } });
    }
    line->reactions = kept;
    return kept;
}

QJsonObject DemoChat::markRead(const DemoStore &store, int groupId, int userId, int historyId)
{
    const QList<Line> &lines = linesOf(store, groupId);
    const int newest = lines.isEmpty() ? 0 : lines.last().id;
    const int current = m_lastRead.value({ groupId, userId }, newest);
    const int lastRead = qMax(current, qMin(historyId, newest));
    m_lastRead.insert({ groupId, userId }, lastRead);
    int unread = 0;
    for (const Line &line : lines) {
        if (line.id > lastRead && line.type == QLatin1String("chat") && line.userId != userId)
            ++unread;
    }
    return { { QStringLiteral("last_read_history_id"), lastRead }, { QStringLiteral("unread_chat_count"), unread } };
}

int DemoChat::unreadCount(const DemoStore &store, int groupId, int userId)
{
    // Has to come before the mark is looked up: on a group's first use this call is what creates
    // the marks.
    const QList<Line> &lines = linesOf(store, groupId);
    const int lastRead = m_lastRead.value({ groupId, userId }, lines.isEmpty() ? 0 : lines.last().id);
    int unread = 0;
    for (const Line &line : lines) {
        if (line.id > lastRead && line.type == QLatin1String("chat") && line.userId != userId)
            ++unread;
    }
    return unread;
}

void DemoChat::markMentionsRead(const DemoStore &store, int groupId, int userId, const QList<int> &historyIds)
{
    // This reference stays valid through the loop, because findLine() may build lines and marks
    // but does not touch m_readMentions. Ids that are unknown, or whose line does not mention the
    // user, are skipped.
    QSet<int> &read = m_readMentions[{ groupId, userId }];
    for (const int id : historyIds) {
        const Line *line = findLine(store, groupId, id);
        if (line && line->mentions.contains(userId))
            read.insert(id);
    }
}

QJsonArray DemoChat::search(const DemoStore &store, int groupId, const QString &query, const QDateTime &visibleUntil)
{
    QJsonArray ids;
    const QList<Line> &lines = linesOf(store, groupId);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (visibleUntil.isValid() && it->createdAt > visibleUntil)
            continue;
        // Attendance and join lines are not searched. An empty query is contained in any text, so
        // it returns every visible chat line.
        if (it->type == QLatin1String("chat") && it->content.contains(query, Qt::CaseInsensitive))
            ids.append(it->id);
    }
    return ids;
}
