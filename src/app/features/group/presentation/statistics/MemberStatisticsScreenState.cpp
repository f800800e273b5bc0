/*
 * Loads one member's reading statistics over HTTP and turns them into the texts, colours and maps
 * that the page shows. componentComplete starts loadStatistics, which ends in showRecord for a
 * usable reply or in an error message for a failed one; a 401 goes to the session manager instead.
 * The display methods keep no results: they work from m_info and the current theme at each call,
 * so statisticsChanged is emitted both for new data and for a theme change. The group and user ids
 * must be set before the load starts, since the request path is built from them.
 */
#include "MemberStatisticsScreenState.h"

#include "MemberStatisticsEmoji.h"
#include "MemberStatisticsText.h"

#include "core/config/AppEnv.h"
#include "core/layout/PageWidth.h"
#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/services/SessionManager.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/group/data/ReadingDayEmoji.h"
#include "features/group/presentation/GroupColors.h"

#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>

#include <algorithm>

using namespace member_statistics;

namespace {

// Null when there is no app scope or it holds no theme; the callers check for that and fall back
// to light mode and default colours.
AppTheme *theme()
{
    AppScope *scope = AppScope::current();
    return scope ? scope->get<AppTheme>() : nullptr;
}

bool dark()
{
    AppTheme *current = theme();
    return current && current->isDark();
}

ColorScheme scheme()
{
    AppTheme *current = theme();
    return current ? current->colors() : ColorScheme();
}

QColor success()
{
    return AppTheme::successColorFor(dark() ? AppTheme::Brightness::Dark : AppTheme::Brightness::Light);
}

// A tone other than the three named ones gets the neutral outline colour.
QColor toneColor(const QString &tone)
{
    if (tone == QLatin1String("success"))
        return success();
    if (tone == QLatin1String("error"))
        return scheme().error;
    if (tone == QLatin1String("warning"))
        return group_colors::warningColor(dark());
    return scheme().outline;
}

std::optional<QString> textOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return jsonText(QJsonValue::fromVariant(value));
}

QVariantMap figure(const QString &icon, const QColor &color, const QString &label, const QString &value)
{
    // The tint is the same colour at 12 % opacity; the copy leaves the full colour untouched for
    // the icon.
    QColor tint = color;
    tint.setAlphaF(0.12f);
    return { { QStringLiteral("icon"), icon },
             { QStringLiteral("color"), color },
             { QStringLiteral("tint"), tint },
             { QStringLiteral("label"), label },
             { QStringLiteral("value"), value } };
}

QVariantMap tile(const QString &icon, const QColor &color, const QString &label, int value, const char *definition)
{
    QVariantMap map = figure(icon, color, label, QString::number(value));
    map.insert(QStringLiteral("definition"), QString::fromUtf8(definition));
    return map;
}

} // namespace

MemberStatisticsScreenState::MemberStatisticsScreenState(QObject *parent)
    : QObject(parent)
    , m_client(ScreenHttpClient())
{
    // The theme is looked up once for the connections. If there is none at this point, later theme
    // changes are not announced by this object.
    if (AppTheme *current = theme()) {
        // Colours follow the theme in force.
        connect(current, &AppTheme::isDarkChanged, this, &MemberStatisticsScreenState::statisticsChanged);
        connect(current, &AppTheme::colorsChanged, this, &MemberStatisticsScreenState::statisticsChanged);
    }
}

void MemberStatisticsScreenState::setGroupId(const QString &groupId)
{
    if (groupId == m_groupId)
        return;
    m_groupId = groupId;
    Q_EMIT inputChanged();
}

void MemberStatisticsScreenState::setUserId(const QString &userId)
{
    if (userId == m_userId)
        return;
    m_userId = userId;
    Q_EMIT inputChanged();
}

void MemberStatisticsScreenState::setName(const QVariant &name)
{
    // The name is also an input to displayName and avatarLetter, so both signals are needed. There
    // is no equality check: setting the same value again still notifies.
    m_name = name;
    Q_EMIT inputChanged();
    Q_EMIT statisticsChanged();
}

void MemberStatisticsScreenState::setProfilePicture(const QVariant &picture)
{
    m_profilePicture = picture;
    Q_EMIT inputChanged();
    Q_EMIT statisticsChanged();
}

void MemberStatisticsScreenState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void MemberStatisticsScreenState::setErrorMessage(const QString &message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
    Q_EMIT statisticsChanged();
}

QString MemberStatisticsScreenState::displayName() const
{
    // The loaded name wins over the one handed in by the opening page, even if it is empty.
    // "Anggota" is used when neither source has a text.
    if (m_info && m_info->userName)
        return *m_info->userName;
    return textOf(m_name).value_or(QStringLiteral("Anggota"));
}

QString MemberStatisticsScreenState::avatarUrl() const
{
    // The handed-in picture steps in only when the record has none. An empty picture in the record
    // does not fall through to it; the result is then no picture at all.
    std::optional<QString> picture = m_info ? m_info->userPicture : std::nullopt;
    if (!picture)
        picture = textOf(m_profilePicture);
    if (!picture || picture->isEmpty())
        return {};
    if (picture->startsWith(QLatin1String("http")))
        return *picture;
    QString base = AppEnv::apiBaseUrl();
    const qsizetype prefix = base.indexOf(QLatin1String("/api/v1"));
    // Stored pictures lie beside the API, not under it, so the 7 characters of "/api/v1" are cut
    // out. A base of "host/api/v1" and the picture "a.png" give "host/storage/a.png".
    if (prefix >= 0)
        base.remove(prefix, 7);
    return base + QStringLiteral("/storage/") + *picture;
}

QString MemberStatisticsScreenState::avatarLetter() const
{
    const QString name = displayName();
    // An empty name is possible when the record or the opening page supplies one, and at(0) below
    // needs at least one character.
    if (name.isEmpty())
        return QStringLiteral("?");
    // The first character, a surrogate pair kept whole.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

QString MemberStatisticsScreenState::headerLine() const
{
    if (!m_info)
        return {};
    return QStringLiteral("Grup Aktif : %1  |  Khatam : %2").arg(m_info->activeGroups).arg(m_info->khatam);
}

QVariantList MemberStatisticsScreenState::overallFigures() const
{
    if (!m_info)
        return {};
    const MemberStatisticsInfo &info = *m_info;
    // On-time and late counts are both shown against this total, in the percentage as well as in
    // the "n / total" text.
    const QString given = QString::number(info.totalGiven);
    const bool isDark = dark();
    return {
        figure(QStringLiteral("check_circle"), success(),
               QStringLiteral("Tepat Waktu (") + pct(info.totalOnTime, info.totalGiven) + QLatin1Char(')'),
               QString::number(info.totalOnTime) + QStringLiteral(" / ") + given),
        figure(QStringLiteral("schedule"), scheme().error,
               QStringLiteral("Terlambat (") + pct(info.totalLate, info.totalGiven) + QLatin1Char(')'),
               QString::number(info.totalLate) + QStringLiteral(" / ") + given),
        figure(QStringLiteral("auto_stories"), group_colors::statAccentPurple(isDark),
               QStringLiteral("Total Kitab Dibaca"), thousands(info.booksRead)),
        figure(QStringLiteral("menu_book"), group_colors::statAccentTeal(isDark),
               QStringLiteral("Total Pasal Dibaca"), thousands(info.chaptersRead)),
        figure(QStringLiteral("format_list_numbered"), group_colors::statAccentBlue(isDark),
               QStringLiteral("Total Ayat Dibaca"), thousands(info.versesRead)),
        figure(QStringLiteral("local_fire_department"), scheme().primary, QStringLiteral("All Time Streak"),
               QString::number(info.allTimeStreak)),
    };
}

QVariantList MemberStatisticsScreenState::groups() const
{
    QVariantList cards;
    if (!m_info)
        return cards;
    // Cards keep the order of the record, so a card's position is the group index that dayDetail
    // expects.
    for (int i = 0; i < m_info->groups.size(); ++i)
        cards.append(groupCard(i));
    return cards;
}

QVariantMap MemberStatisticsScreenState::groupCard(int index) const
{
    // An index outside the record gives an empty map, as does a call before the first load.
    if (!m_info || index < 0 || index >= m_info->groups.size())
        return {};
    const MemberStatisticsGroup &group = m_info->groups.at(index);
    QStringList parts;
    if (group.isCurrent)
        parts.append(QStringLiteral("Grup ini"));
    if (group.startDate)
        parts.append(QStringLiteral("Mulai ") + *group.startDate);
    // Read means on time plus late, so missed readings are not counted: 12 on time and 3 late give
    // "15 dibaca". Widening before the addition keeps large counts from overflowing int.
    parts.append(QString::number(qint64(group.totalOnTime) + group.totalLate) + QStringLiteral(" dibaca"));

    const QColor navy = theme() ? theme()->brand().navy : QColor();
    const QVariantList tiles {
        tile(QStringLiteral("check_circle"), success(), QStringLiteral("Tepat Waktu"), group.totalOnTime,
             "Jumlah bacaan yang diabsen pada tanggal jadwalnya sendiri. Ditandai bulatan hijau pada ikon bacaan."),
        tile(QStringLiteral("schedule"), scheme().error, QStringLiteral("Terlambat"), group.totalLate,
             "Jumlah bacaan yang sudah diabsen, tetapi setelah tanggal jadwalnya lewat. Ditandai bulatan merah pada "
             "ikon bacaan."),
        tile(QStringLiteral("event_busy"), group_colors::warningColor(dark()), QStringLiteral("Terlewat"),
             group.totalMissed,
             "Jumlah bacaan yang jadwalnya sudah lewat tetapi belum diabsen sampai sekarang. Ikonnya tampil berwarna "
             "tapi transparan. Bila nanti diabsen, bacaan ini pindah ke Terlambat."),
        tile(QStringLiteral("local_fire_department"), navy, QStringLiteral("Streak Terpanjang"), group.longestStreak,
             "Jumlah hari berturut-turut terbanyak membaca tepat waktu tanpa putus. Rentetan terputus bila ada bacaan "
             "yang terlambat atau terlewat; bacaan yang belum waktunya tidak memutus rentetan."),
    };

    QVariantList weeks;
    // Weeks and days are copied in order and without skipping any, because their positions come
    // back as the indexes of dayDetail.
    for (const MemberStatisticsWeek &week : group.weeks) {
        QVariantList days;
        for (const MemberStatisticsDay &day : week.days)
            days.append(dayIcon(day));
        weeks.append(QVariantMap { { QStringLiteral("label"), QStringLiteral("Minggu ") + week.week },
                                   { QStringLiteral("days"), days } });
    }
    return {
        { QStringLiteral("title"), group.name.value_or(QStringLiteral("-")) },
        { QStringLiteral("subtitle"), parts.join(QStringLiteral(" • ")) },
        { QStringLiteral("current"), group.isCurrent },
        { QStringLiteral("tiles"), tiles },
        { QStringLiteral("hasWeeks"), !group.weeks.isEmpty() },
        { QStringLiteral("header"), calendarHeader(group.weeks) },
        { QStringLiteral("weeks"), weeks },
    };
}

QVariantMap MemberStatisticsScreenState::dayIcon(const MemberStatisticsDay &day) const
{
    // The same emoji serves the coloured icon and the grey picture's URL, so the two cannot
    // differ.
    const QString emoji = reading_day_emoji::readingItemEmoji(day.entry);
    const DayLook look = dayLook(day.status);
    const bool dot = look == DayLook::DotSuccess || look == DayLook::DotError;
    double opacity = 1.0;
    // Readings drawn faded get 0.4 and grey ones 0.25; every other look, with or without a dot,
    // stays fully opaque.
    if (look == DayLook::Faded)
        opacity = 0.4;
    else if (look == DayLook::Grey)
        opacity = 0.25;
    // "dotColor" is filled in even without a dot, where it holds the success colour, so "dot" must
    // be checked first. "greySource" is an empty URL unless the look is grey, which spares the
    // provider from drawing unused pictures.
    return {
        { QStringLiteral("emoji"), emoji },
        { QStringLiteral("status"), day.status },
        { QStringLiteral("dot"), dot },
        { QStringLiteral("dotColor"), look == DayLook::DotError ? scheme().error : success() },
        { QStringLiteral("opacity"), opacity },
        { QStringLiteral("grey"), look == DayLook::Grey },
        { QStringLiteral("greySource"), look == DayLook::Grey ? greyEmojiUrl(emoji) : QUrl() },
        { QStringLiteral("accessibleName"), QStringLiteral("Hari ke-%1, %2").arg(day.day).arg(statusLabel(day.status)) },
    };
}

QVariantMap MemberStatisticsScreenState::dayDetail(int group, int week, int day) const
{
    if (!m_info || group < 0 || group >= m_info->groups.size())
        return {};
    const QList<MemberStatisticsWeek> &weeks = m_info->groups.at(group).weeks;
    // The order of the tests matters: the week index has to be proven valid before weeks.at(week)
    // is read for the day's bound.
    if (week < 0 || week >= weeks.size() || day < 0 || day >= weeks.at(week).days.size())
        return {};
    const MemberStatisticsDay &entry = weeks.at(week).days.at(day);
    // The detail starts as the day's icon map, so the popup shows the same emoji, dot and opacity
    // as the calendar.
    QVariantMap detail = dayIcon(entry);
    detail.insert(QStringLiteral("title"), QStringLiteral("Hari ke-") + QString::number(entry.day));
    detail.insert(QStringLiteral("menuText"), entry.menuText);
    // A missing date and one that scheduledDate cannot read both end as "-".
    const std::optional<QDate> scheduled = entry.date ? scheduledDate(*entry.date) : std::nullopt;
    detail.insert(QStringLiteral("scheduleText"), scheduled ? formatTanggal(*scheduled) : QStringLiteral("-"));
    // An absent or unreadable time gives an empty text here, not a dash, so the page can tell that
    // there is no attendance to show.
    const std::optional<QDateTime> attended = entry.completedAt ? attendanceTime(*entry.completedAt) : std::nullopt;
    detail.insert(QStringLiteral("attendanceText"),
                  attended ? formatTanggal(attended->date()) + QStringLiteral(", pukul ") + formatJam(attended->time())
                           : QString());
    detail.insert(QStringLiteral("statusLabel"), statusLabel(entry.status));
    detail.insert(QStringLiteral("statusColor"), toneColor(statusTone(entry.status)));
    return detail;
}

QColor MemberStatisticsScreenState::onTimeColor() const
{
    return success();
}

QColor MemberStatisticsScreenState::lateDotColor() const
{
    return scheme().error;
}

QColor MemberStatisticsScreenState::lateColor() const
{
    return group_colors::warningColor(dark());
}

int MemberStatisticsScreenState::overallColumns(double availableWidth)
{
    // The limit itself counts as wide: 900 gives three columns, 899 gives two.
    return availableWidth >= 900 ? 3 : 2;
}

double MemberStatisticsScreenState::tabletSidePadding(double availableWidth)
{
    // Splits the width beyond the wide page limit between both sides, but leaves at least 24. With
    // 100 to spare each side gets 50; with 40 to spare the half would be 20, so 24 applies.
    return std::max(24.0, (availableWidth - PageWidth::maxWidth(PageWidth::Wide)) / 2);
}

void MemberStatisticsScreenState::showRecord(const QJsonObject &data)
{
    // The record is stored before any signal goes out, so a listener woken by setErrorMessage
    // already reads the new figures. That setter stays silent when the message was empty before,
    // hence the explicit statisticsChanged at the end.
    m_info = MemberStatisticsInfo::fromJson(data);
    setErrorMessage(QString());
    setLoading(false);
    Q_EMIT statisticsChanged();
}

void MemberStatisticsScreenState::componentComplete()
{
    // The provider is registered before the load, so that grey day icons find it as soon as the
    // first record is shown.
    member_statistics::installGreyEmojiProvider(qmlEngine(this));
    loadStatistics();
}

void MemberStatisticsScreenState::reload()
{
    // A load already under way is left to finish; a second one beside it could deliver its reply
    // out of order.
    if (!m_loading)
        loadStatistics();
}

QCoro::Task<> MemberStatisticsScreenState::loadStatistics()
{
    // The screen can be destroyed while the coroutine is suspended. This pointer then becomes
    // null, and it is tested after a wait before members are touched again.
    QPointer<MemberStatisticsScreenState> self(this);
    setLoading(true);
    // The old message is cleared at the start, while m_info is kept: after a failed reload the
    // earlier figures are still there.
    setErrorMessage(QString());

    QString failure;
    QString path;
    try {
        // Each id is encoded as one path segment. An id that cannot be one ends the load with the
        // general failure text before anything is sent.
        path = QStringLiteral("/groups/") + PathSegment::encode(m_groupId) + QStringLiteral("/members/")
                + PathSegment::encode(m_userId) + QStringLiteral("/statistics");
    } catch (const InvalidPathSegment &) {
        failure = QString::fromUtf8(loadFailedText);
    }
    if (!failure.isEmpty()) {
        setErrorMessage(failure);
        setLoading(false);
        co_return;
    }

    // A copy that outlives the screen while the request runs.
    const HttpClient client = m_client;
    AuthTokenStorage *storage = AppScope::current()->get<AuthTokenStorage>();
    auto readingToken = storage->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;
    HttpHeaders headers;
    // Without a stored token the request still goes out, just with no Authorization header; the
    // service's answer then decides.
    if (token && !token->isEmpty())
        headers.set("Authorization", "Bearer " + token->toUtf8());
    auto asking = client.get(path, QUrlQuery(), headers);
    const HttpResult result = co_await asking;
    if (!self)
        co_return;

    // This branch means that no reply arrived. Once there is one, its status and body are judged
    // below.
    if (result.isError()) {
        failure = result.error().description();
    } else if (result.reply().status == 401) {
        // The token that was actually sent is passed on, since the stored one may have changed
        // during the request.
        const QString sentToken = token.value_or(QString());
        auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
        // Nothing of this object is used after this wait, so self needs no further test.
        co_await expiring;
        co_return;
    } else {
        const HttpReply &reply = result.reply();
        // A body that is not a JSON object yields a null value here, which the test below rejects
        // along with a missing or null "data".
        const QJsonValue data = reply.json.isObject() ? reply.json.toObject().value(QLatin1String("data")) : QJsonValue();
        if (reply.status == 200 && reply.json.isObject() && !data.isNull() && !data.isUndefined()) {
            showRecord(data.toObject());
            co_return;
        }
        // The service's own message is preferred; the general text covers replies without one,
        // including a 200 that carries no data.
        const std::optional<QString> message =
                reply.json.isObject() ? jsonText(reply.json.toObject().value(QLatin1String("message"))) : std::nullopt;
        failure = message.value_or(QString::fromUtf8(loadFailedText));
    }
    // Strips the technical prefix wherever it occurs: "Exception: Grup penuh" is shown as "Grup
    // penuh".
    failure.remove(QStringLiteral("Exception: "));
    setErrorMessage(failure);
    setLoading(false);
}
