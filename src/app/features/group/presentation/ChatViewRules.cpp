/*
 * Works out what the chat view shows: shortened message text, mention and search marks, reaction
 * summaries, times and sizes. The rules are free functions in `chat_view` that depend mostly on
 * their arguments, and `ChatViewRules` is a QObject that passes calls on to them and packs
 * structured results into variant maps and lists. `reactionRows` and `replyQuote` do their own
 * unpacking of loosely typed records and share `nameOrSomeone` for missing names. The object keeps
 * no state of its own, so calls may come in any order.
 */
#include "ChatViewRules.h"

#include "core/utils/IndonesianDates.h"
#include "features/group/data/GroupDetailRecords.h"
#include "features/group/presentation/GroupDetailScreenState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSValue>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace chat_view {

QString shownContent(const QString &content)
{
    if (content.size() <= shownContentLength)
        return content;
    // Cut where a character (with its marks and joined parts) ends.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, content);
    // Lengths and positions count UTF-16 units. If a two-unit emoji straddles the limit L, L is no
    // boundary and the cut moves back to L - 1, leaving the emoji out whole.
    characters.setPosition(shownContentLength);
    qsizetype end = shownContentLength;
    if (!characters.isAtBoundary()) {
        const qsizetype previous = characters.toPreviousBoundary();
        // A single cluster may fill the whole limit; going back to 0 would show no text at all, so
        // the cut stays at the limit.
        end = previous > 0 ? previous : shownContentLength;
    }
    // That fallback can land between the halves of a surrogate pair; one step back avoids half a
    // character.
    if (end > 0 && end < content.size() && content.at(end - 1).isHighSurrogate())
        --end;
    return content.left(end) + QString::fromUtf8(shortenedNotice);
}

// Flags every UTF-16 unit twice, as mention and as search hit, then joins neighbours with equal
// flags into runs. The runs put together give `content` unchanged. For "Hi @Ana" with the name
// "Ana" and the highlight "an" they are "Hi " (plain), "@" (mention), "An" (mention and hit) and
// "a" (mention).
QList<MentionRun> mentionRuns(const QString &content, const QStringList &mentionNames, const QString &highlight)
{
    const qsizetype n = content.size();
    QList<bool> mention(n, false);
    QList<bool> hit(n, false);
    bool marked = false;

    QStringList names;
    for (const QString &name : mentionNames) {
        // An empty name would make the pattern a bare "@" and mark every at sign.
        if (!name.trimmed().isEmpty() && !names.contains(name))
            names.append(name);
    }
    // Longest first, so that "@Ana Maria" wins over "@Ana" at the same place.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    if (!names.isEmpty()) {
        QStringList alternatives;
        for (const QString &name : std::as_const(names))
            alternatives.append(QRegularExpression::escape(QLatin1Char('@') + name));
        // Alternatives are tried from left to right, which is why the sorting above matters.
        // Escaping keeps a dot or bracket in a name literal. Matching is case-sensitive, unlike
        // the search below.
        const QRegularExpression pattern(alternatives.join(QLatin1Char('|')));
        auto it = pattern.globalMatch(content);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            for (qsizetype i = match.capturedStart(); i < match.capturedEnd(); ++i)
                mention[i] = true;
            marked = marked || match.capturedLength() > 0;
        }
    }

    const QString query = highlight.trimmed().toLower();
    if (!query.isEmpty()) {
        const QString lower = content.toLower();
        // Lower-casing can change a text's length; hits are only marked
        // where both agree position for position.
        if (lower.size() == n) {
            qsizetype from = 0;
            while ((from = lower.indexOf(query, from)) >= 0) {
                const qsizetype end = std::min(from + query.size(), n);
                for (qsizetype i = from; i < end; ++i)
                    hit[i] = true;
                marked = true;
                // Stepping over the whole hit moves the search forward and keeps hits apart: "aa"
                // in "aaa" marks only the first two letters.
                from += query.size();
            }
        }
    }

    QList<MentionRun> runs;
    if (n == 0)
        return runs;
    if (!marked) {
        runs.append({ content, false, false });
        return runs;
    }
    qsizetype start = 0;
    // Going one past the end closes the last run; `i == n` is tested first so that the flags are
    // not read out of range.
    for (qsizetype i = 1; i <= n; ++i) {
        if (i == n || mention[i] != mention[start] || hit[i] != hit[start]) {
            runs.append({ content.mid(start, i - start), mention[start], hit[start] });
            start = i;
        }
    }
    return runs;
}

QColor mentionColor(bool dark, bool isMine, const QColor &onNavy)
{
    // On the member's own bubble the dark theme uses the caller's colour and the light theme a
    // pale blue; `onNavy` has no effect for other bubbles.
    if (isMine)
        return dark ? onNavy : QColor::fromRgba(0xFF9CC3FF);
    // Material blue 200 and 900.
    return dark ? QColor::fromRgba(0xFF90CAF9) : QColor::fromRgba(0xFF0D47A1);
}

QString countBadgeText(int count)
{
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

// Emoji are listed once each, in order of first appearance, while the total counts every reaction:
// two thumbs and one heart give two emoji and a total of 3.
ReactionSummary reactionSummary(const QVariantList &reactions)
{
    ReactionSummary summary;
    for (const QVariant &reaction : reactions) {
        const QString emoji = reaction.toMap().value(QStringLiteral("emoji")).toString();
        if (!summary.emojis.contains(emoji))
            summary.emojis.append(emoji);
    }
    summary.total = int(reactions.size());
    summary.showsTotal = summary.total > 1;
    return summary;
}

QString reactionDetailsTitle(int count)
{
    // The plural starts at two, so 0 reads "0 Reaction" and 2 reads "2 Reactions".
    return QString::number(count) + QStringLiteral(" Reaction") + (count >= 2 ? QStringLiteral("s") : QString());
}

double bubbleMaxWidth(double windowWidth)
{
    // Seven tenths of the window up to 504: a width of 600 gives 420, and from 720 on the cap
    // holds. A negative width gives 0.
    return std::max(0.0, std::min(windowWidth * 0.7, 504.0));
}

QStringList quickReactions()
{
    // The heart includes its variation selector. `reactionSummary` compares exact text, so a heart
    // sent without it would be listed as a different emoji.
    return { QStringLiteral("\U0001F44D"), QStringLiteral("\u2764\uFE0F"), QStringLiteral("\U0001F602"),
             QStringLiteral("\U0001F62E"), QStringLiteral("\U0001F622"), QStringLiteral("\U0001F64F") };
}

// Gives the hour and minute in the device's time zone; a null, unconvertible or unparseable value
// gives an empty text, not an error.
QString timeText(const QVariant &createdAt)
{
    if (createdAt.isNull() || !createdAt.canConvert<QString>())
        return {};
    const std::optional<QDateTime> time = parseIsoDateTime(createdAt.toString());
    return time ? time->toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
}

QString searchStatusText(bool hasQuery, int resultCount, int position)
{
    if (!hasQuery)
        return {};
    // Checked before the position is used, so a search without hits never shows a fraction.
    // `position` is printed as given: 2 of 5 reads "2/5".
    if (resultCount <= 0)
        return QStringLiteral("Tidak ada");
    return QStringLiteral("%1/%2").arg(position).arg(resultCount);
}

double suggestionListHeight(int rows)
{
    // Room for at most three rows of 52: two rows give 104, five give 156, and a negative count
    // gives 0.
    return std::min(std::max(rows, 0), 3) * 52.0;
}

double suggestionPanelHeight(int rows, bool withMentionNav)
{
    const double list = suggestionListHeight(rows);
    // With the navigation shown, the panel is at least 140 high: one row (52) is raised to 140,
    // three rows (156) stay as they are.
    return withMentionNav ? std::max(list, 140.0) : list;
}

// Answers whether `mentionRuns` would mark anything, without building the runs. Both must keep the
// same tests (blank names skipped, case-sensitive names, trimmed lower-case query, equal lengths
// after lower-casing), or the two would disagree about a message.
bool hasMarks(const QString &content, const QStringList &mentionNames, const QString &highlight)
{
    for (const QString &name : mentionNames) {
        if (!name.trimmed().isEmpty() && content.contains(QLatin1Char('@') + name))
            return true;
    }
    const QString query = highlight.trimmed().toLower();
    if (query.isEmpty())
        return false;
    const QString lower = content.toLower();
    return lower.size() == content.size() && lower.contains(query);
}

double composerMaxHeight(double pageHeight, double reserved)
{
    // The composer gets what is left after the reserved part and the room kept for the lines. On a
    // short page its own minimum wins, even if the lines then get less.
    return std::max(composerMinRoom, pageHeight - reserved - linesMinRoom);
}

} // namespace chat_view

ChatViewRules::ChatViewRules(QObject *parent)
    : QObject(parent)
{
}

QColor ChatViewRules::mentionColor(bool dark, bool isMine, const QColor &onNavy)
{
    return chat_view::mentionColor(dark, isMine, onNavy);
}

QString ChatViewRules::countBadgeText(int count)
{
    return chat_view::countBadgeText(count);
}

QVariantMap ChatViewRules::reactionSummary(const QVariantList &reactions)
{
    const chat_view::ReactionSummary summary = chat_view::reactionSummary(reactions);
    // Callers reach the fields by these key names, so renaming one changes the interface.
    return { { QStringLiteral("emojis"), summary.emojis },
             { QStringLiteral("total"), summary.total },
             { QStringLiteral("showsTotal"), summary.showsTotal } };
}

QString ChatViewRules::reactionDetailsTitle(int count)
{
    return chat_view::reactionDetailsTitle(count);
}

QVariantList ChatViewRules::reactionRows(const QVariantList &reactions)
{
    QVariantList rows;
    for (const QVariant &value : reactions) {
        const QVariantMap reaction = value.toMap();
        const QVariantMap user = reaction.value(QStringLiteral("user")).toMap();
        // The fallback is applied before the initial is taken, so a nameless user gets the initial
        // of the shown name. An entry that is not a map still produces a row.
        const QString name = nameOrSomeone(user.value(QStringLiteral("name")));
        rows.append(QVariantMap {
                { QStringLiteral("name"), name },
                { QStringLiteral("initial"), group_detail::avatarInitial(name) },
                { QStringLiteral("picture"),
                  GroupDetailScreenState::avatarSource(user.value(QStringLiteral("profile_picture")).toString()) },
                { QStringLiteral("time"), chat_view::timeText(reaction.value(QStringLiteral("created_at"))) },
                { QStringLiteral("emoji"), reaction.value(QStringLiteral("emoji")).toString() },
        });
    }
    return rows;
}

QVariantMap ChatViewRules::replyQuote(const QVariant &replyTo)
{
    QVariant value = replyTo;
    // A JavaScript object can arrive wrapped in a QJSValue; without unwrapping, the exact type
    // test below would reject it and the quote would count as absent.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    // Null and anything else that is not a map end here, with "present" as the only key; read the
    // others only when it is true.
    if (value.metaType() != QMetaType::fromType<QVariantMap>())
        return { { QStringLiteral("present"), false } };
    const QVariantMap quote = value.toMap();
    return { { QStringLiteral("present"), true },
             { QStringLiteral("name"), nameOrSomeone(quote.value(QStringLiteral("user_name"))) },
             { QStringLiteral("content"), chat_view::shownContent(group_detail::textOf(quote.value(QStringLiteral("content")))) },
             { QStringLiteral("id"), group_detail::textOf(quote.value(QStringLiteral("id"))) } };
}

double ChatViewRules::bubbleMaxWidth(double windowWidth)
{
    return chat_view::bubbleMaxWidth(windowWidth);
}

QString ChatViewRules::timeText(const QVariant &createdAt)
{
    return chat_view::timeText(createdAt);
}

QString ChatViewRules::avatarInitial(const QString &name)
{
    return group_detail::avatarInitial(name);
}

QString ChatViewRules::nameOrSomeone(const QVariant &name)
{
    const QString text = name.isNull() ? QString() : name.toString();
    return text.isEmpty() ? QString::fromUtf8(chat_view::someoneName) : text;
}

void ChatViewRules::copyText(const QString &text)
{
    // Without a clipboard object the call does nothing, and the caller is not told.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString ChatViewRules::searchStatusText(bool hasQuery, int resultCount, int position)
{
    return chat_view::searchStatusText(hasQuery, resultCount, position);
}

double ChatViewRules::suggestionListHeight(int rows)
{
    return chat_view::suggestionListHeight(rows);
}

double ChatViewRules::suggestionPanelHeight(int rows, bool withMentionNav)
{
    return chat_view::suggestionPanelHeight(rows, withMentionNav);
}

bool ChatViewRules::hasMarks(const QString &content, const QStringList &mentionNames, const QString &highlight)
{
    return chat_view::hasMarks(content, mentionNames, highlight);
}

double ChatViewRules::composerMaxHeight(double pageHeight, double reserved)
{
    return chat_view::composerMaxHeight(pageHeight, reserved);
}

QString ChatViewRules::avatarSource(const QString &picture)
{
    return GroupDetailScreenState::avatarSource(picture);
}
