#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// What the chat's view components show, worked out from the values the
/// chat page hands them: the marking of mentions and search hits in a
/// line's text, the mention colour, badge counts, reaction summaries and
/// the bubble's width limit.
namespace chat_view {

/// A stretch of a line's text with the same marks.
struct MentionRun
{
    QString text;
    bool mention = false;
    bool hit = false;

    bool operator==(const MentionRun &) const = default;
};

/// Cuts `content` into runs: "@" followed by one of `mentionNames` (blank
/// names dropped, duplicates once, longest first, case-sensitive, taken
/// literally) is a mention; each case-insensitive, non-overlapping match of
/// the trimmed `highlight` is a hit. Text without any mark is one plain run
/// (none for an empty text). Positions count UTF-16 code units.
QList<MentionRun> mentionRuns(const QString &content, const QStringList &mentionNames, const QString &highlight);

/// Whether `mentionRuns` marks anything in `content`: a line without marks
/// is drawn as plain text.
bool hasMarks(const QString &content, const QStringList &mentionNames, const QString &highlight);

/// The colour of a mention: on another member's line Material blue 900
/// (light) or 200 (dark); on one's own line 0xFF9CC3FF (light) or the
/// theme's on-navy colour (dark).
QColor mentionColor(bool dark, bool isMine, const QColor &onNavy);

/// The search hit's fill and text colours.
inline constexpr QRgb hitBackground = 0xFFFFE066;
inline constexpr QRgb hitText = 0xDD000000;

/// A badge's text: the count up to 99, "99+" above.
QString countBadgeText(int count);

/// A line's reactions as its pill shows them: each distinct emoji once, in
/// the order of first appearance (a missing one as the empty text), and the
/// total, shown only when there is more than one reaction.
struct ReactionSummary
{
    QStringList emojis;
    int total = 0;
    bool showsTotal = false;
};
ReactionSummary reactionSummary(const QVariantList &reactions);

/// "1 Reaction", "2 Reactions".
QString reactionDetailsTitle(int count);

/// A bubble is at most 0.7 of the window's width and never wider than 504.
double bubbleMaxWidth(double windowWidth);

/// The six reactions of the long-press menu, in their order.
QStringList quickReactions();

/// The local time of an ISO-8601 text as "HH:mm"; empty when it does not parse.
QString timeText(const QVariant &createdAt);

/// The search bar's status without the busy indicator: "<position>/<count>"
/// with hits, "Tidak ada" without, nothing without a query.
QString searchStatusText(bool hasQuery, int resultCount, int position);

/// The suggestion list shows three rows of 52 and scrolls beyond; beside
/// the mention navigator its panel is at least 140 high.
double suggestionListHeight(int rows);
double suggestionPanelHeight(int rows, bool withMentionNav);

/// The composer's field grows with its text, without a line limit, up to
/// the room its page leaves it: the page's height less `reserved` (what
/// stands beside the field in the bottom area) and a strip of
/// `linesMinRoom` kept for the lines above; never below `composerMinRoom`.
/// Taller text scrolls inside the field.
inline constexpr double linesMinRoom = 120;
inline constexpr double composerMinRoom = 48;
double composerMaxHeight(double pageHeight, double reserved);

/// The name shown for someone whose name is missing or empty.
inline constexpr auto someoneName = "Seseorang";

/// The longest text of a line that the chat lays out, in UTF-16 code units:
/// the service takes lines of up to 2,000 characters. A longer line is shown
/// shortened, so that laying it out takes bounded time whatever its length;
/// its whole text is copied from the line's menu.
inline constexpr qsizetype shownContentLength = 2000;
/// What follows the shown part of a shortened line.
inline constexpr auto shortenedNotice = "\u2026\n(Pesan terlalu panjang dan dipendekkan. Tekan lama lalu pilih Copy "
                                        "untuk menyalin seluruh teksnya.)";
/// `content` as the chat shows it: whole up to `shownContentLength`,
/// otherwise its start, cut at the end of a character, and the notice.
QString shownContent(const QString &content);

} // namespace chat_view

/// The chat view's rules for QML: `ChatViewRules.mentionColor(...)`,
/// `ChatViewRules.reactionSummary(reactions)`, ...
class ChatViewRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList quickReactions READ quickReactions CONSTANT)
public:
    explicit ChatViewRules(QObject *parent = nullptr);

    static QStringList quickReactions() { return chat_view::quickReactions(); }

    Q_INVOKABLE static QColor mentionColor(bool dark, bool isMine, const QColor &onNavy);
    Q_INVOKABLE static QString countBadgeText(int count);
    /// {"emojis": [...], "total": n, "showsTotal": bool}.
    Q_INVOKABLE static QVariantMap reactionSummary(const QVariantList &reactions);
    Q_INVOKABLE static QString reactionDetailsTitle(int count);
    /// One row per reaction of the details sheet: "name" ("Seseorang" when
    /// missing), "picture" (an address for an image, empty for none),
    /// "initial", "time" and "emoji".
    Q_INVOKABLE static QVariantList reactionRows(const QVariantList &reactions);
    /// A quoted line ("reply_to") as the quote shows it: "present", "name"
    /// ("Seseorang" when missing), "content" (empty when missing), "id"
    /// (its text form, empty when there is none).
    Q_INVOKABLE static QVariantMap replyQuote(const QVariant &replyTo);
    Q_INVOKABLE static double bubbleMaxWidth(double windowWidth);
    Q_INVOKABLE static QString timeText(const QVariant &createdAt);
    /// The avatar's letter: the name's first character upper-cased, "?" for none.
    Q_INVOKABLE static QString avatarInitial(const QString &name);
    /// A name as shown, "Seseorang" when it is missing or empty.
    Q_INVOKABLE static QString nameOrSomeone(const QVariant &name);
    Q_INVOKABLE static QString searchStatusText(bool hasQuery, int resultCount, int position);
    Q_INVOKABLE static double suggestionListHeight(int rows);
    Q_INVOKABLE static double suggestionPanelHeight(int rows, bool withMentionNav);
    Q_INVOKABLE static bool hasMarks(const QString &content, const QStringList &mentionNames, const QString &highlight);
    Q_INVOKABLE static double composerMaxHeight(double pageHeight, double reserved);
    /// A stored profile picture as an address for an image; empty for none.
    Q_INVOKABLE static QString avatarSource(const QString &picture);
    /// Puts a line's text on the clipboard.
    Q_INVOKABLE static void copyText(const QString &text);
};
