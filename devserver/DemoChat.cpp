#include "DemoChat.h"

#include <algorithm>

namespace {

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

QList<DemoChat::Line> &DemoChat::linesOf(const DemoStore &store, int groupId)
{
    auto it = m_lines.find(groupId);
    if (it != m_lines.end())
        return *it;
    QList<Line> lines;
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    if (group) {
        const QList<int> people = group->members.keys();
        int mostUnread = 0;
        for (const int count : group->unreadChat)
            mostUnread = qMax(mostUnread, count);
        const int total = qMax(24, mostUnread + 16);
        const QDateTime newest = QDateTime::currentDateTimeUtc().addSecs(-600);
        for (int i = 0; i < total; ++i) {
            Line line;
            line.id = m_nextId++;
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
                    // Someone else mentions the first member.
                    const int mentioned = people.first() == line.userId ? people.last() : people.first();
                    line.mentions.append(mentioned);
                    line.content = QLatin1Char('@') + firstName(store, mentioned) + QLatin1Char(' ') + line.content;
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
        { QStringLiteral("reply_to"), QJsonValue(QJsonValue::Null) },
        { QStringLiteral("mentions"), mentions },
        { QStringLiteral("reactions"), line.reactions },
    };
}

QJsonObject DemoChat::page(const DemoStore &store, int groupId, int userId, int page, const QDateTime &visibleUntil)
{
    const QList<Line> &all = linesOf(store, groupId);
    QList<const Line *> visible;
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (!visibleUntil.isValid() || it->createdAt <= visibleUntil)
            visible.append(&*it);
    }
    const int lastRead = m_lastRead.value({ groupId, userId }, all.isEmpty() ? 0 : all.last().id);
    int unread = 0;
    QJsonArray mentionIds;
    QJsonArray unreadMentionIds;
    for (const Line *line : std::as_const(visible)) {
        if (line->id > lastRead && line->type == QLatin1String("chat") && line->userId != userId)
            ++unread;
        if (line->mentions.contains(userId)) {
            mentionIds.append(line->id);
            if (line->id > lastRead)
                unreadMentionIds.append(line->id);
        }
    }
    const int total = int(visible.size());
    const int lastPage = qMax(1, (total + pageSize - 1) / pageSize);
    const int current = qBound(1, page, lastPage);
    QJsonArray data;
    for (int i = (current - 1) * pageSize; i < qMin(total, current * pageSize); ++i)
        data.append(lineJson(store, *visible.at(i)));
    return {
        { QStringLiteral("data"), data },
        { QStringLiteral("current_page"), current },
        { QStringLiteral("last_page"), lastPage },
        { QStringLiteral("per_page"), pageSize },
        { QStringLiteral("total"), total },
        { QStringLiteral("unread_chat_count"), unread },
        { QStringLiteral("last_read_history_id"), lastRead },
        { QStringLiteral("mention_history_ids"), mentionIds },
        { QStringLiteral("unread_mention_history_ids"), unreadMentionIds },
    };
}

QJsonObject DemoChat::addLine(const DemoStore &store, int groupId, int userId, const QString &type, const QString &content)
{
    QList<Line> &lines = linesOf(store, groupId);
    Line line;
    line.id = m_nextId++;
    line.type = type;
    line.userId = userId;
    line.content = content;
    line.createdAt = QDateTime::currentDateTimeUtc();
    lines.append(line);
    return lineJson(store, line);
}
