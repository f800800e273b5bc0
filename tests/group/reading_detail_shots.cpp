// Pictures of the reading page for looking at it by eye: the app's real
// root against the stand-in service, light and dark, compact and wide, on
// each tab, with the catch-up sheet and the completion page. Not a test;
// built on request (`--target reading_detail_shots`) and run as
//     reading_detail_shots <folder>
#include "AccountRoot.h"

#include "core/network/HttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/theme/ThemeModeNotifier.h"
#include "features/group/data/GroupDetailRecords.h"
#include "features/group/data/ReadingDayEmoji.h"
#include "features/group/presentation/ReadingDetailScreenState.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

namespace {

QVariantMap readingOf(AccountRoot &root, int userId, int groupId, int day)
{
    HttpClientOptions options;
    options.baseUrl = root.standIn->baseUrl().toString();
    const HttpClient client(options);
    HttpHeaders headers;
    // A new session is created for this request, so the call works independently of the session
    // the app itself signed in with.
    headers.set("Authorization", "Bearer " + root.standIn->store().createSession(userId).toUtf8());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("group_id"), QString::number(groupId));
    // waitFor runs an event loop until the coroutine is done, so events are still handled while
    // this function appears to block.
    const HttpResult result = QCoro::waitFor(client.get(QStringLiteral("/readings"), query, headers));
    if (!result.isReply())
        return {};
    for (const QVariantMap &entry : group_detail::buildReadingEntries(result.reply().object().toVariantMap())) {
        // The introduction is skipped even if its day would match. The fallback of -1 can't equal
        // a requested day, as the days asked for here run from 1 to 3.
        if (!group_detail::isIntroduction(entry) && group_detail::entryDay(entry, -1) == day)
            return entry;
    }
    return {};
}

/// Records that the user opened the reading of `day`, as its page does.
bool openReading(AccountRoot &root, int userId, int groupId, int day)
{
    // One check covers three cases: a failed request, a day that isn't found and an entry without
    // parts all end in an empty list, since a missing key yields an invalid QVariant.
    const QVariantList parts = readingOf(root, userId, groupId, day).value(QStringLiteral("parts")).toList();
    if (parts.isEmpty())
        return false;
    HttpClientOptions options;
    options.baseUrl = root.standIn->baseUrl().toString();
    const HttpClient client(options);
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + root.standIn->store().createSession(userId).toUtf8());
    // Only the first part's id is sent to stand for the day. The group id travels as a string and
    // the reading id as a number.
    const JsonBody body { { QStringLiteral("group_id"), QString::number(groupId) },
                          { QStringLiteral("menu_daily_reading_id"), parts.first().toMap().value(QStringLiteral("id")).toInt() } };
    const HttpResult result = QCoro::waitFor(client.post(QStringLiteral("/readings/opens"), body, headers));
    // Stricter than readingOf: a reply alone isn't enough, it must also have status 200, because
    // the pictures that follow depend on the opening being recorded.
    return result.isReply() && result.status() == 200;
}

// Kept apart from shoot because one root yields several pictures here, each taken after the page
// has changed again.
bool save(AccountRoot &root, const QString &folder, const QString &name, bool dark)
{
    QTest::qWait(400); // let transitions end
    const QString file = QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    return root.window->grabWindow().save(file);
}

// Photographs one reading as user 1: first each tab, then, unless the group was left, what follows
// from notifying the group. An openedDay of 0 means that no earlier day is marked as opened.
bool shoot(const QString &folder, const QString &name, const QSize &size, bool dark, int groupId, int day,
           const QString &title, bool hasLeft, int openedDay = 0)
{
    AccountRoot root;
    root.scope->get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    if (!root.signInAs(1, size))
        return false;
    // This must happen before the reading is fetched and the page is pushed, so that both see the
    // day as already opened.
    if (openedDay > 0 && !openReading(root, 1, groupId, openedDay))
        return false;
    const QVariantMap reading = readingOf(root, 1, groupId, day);
    // The page gets its content through these properties, so the reading is fetched beforehand.
    // The date is a fixed text, the same for each group and day.
    const QVariantMap properties { { "reading", reading },
                                   { "dateText", QStringLiteral(" : Rabu, 16 Desember 2026") },
                                   { "title", title },
                                   { "groupId", QString::number(groupId) },
                                   { "overdue", false },
                                   { "emoji", reading_day_emoji::readingItemEmoji(reading) },
                                   { "hasLeft", hasLeft } };
    if (!QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                          && !root.navigator()->property("busy").toBool(); }, 15000))
        return false;
    root.scope->get<AppNavigator>()->push(
            AppNavigator::pageUrl(QStringLiteral("features/group/presentation/ReadingDetailScreen.qml")), properties);
    if (!root.waitForPage(QStringLiteral("readingDetailScreen"), 15000))
        return false;
    auto *state = root.state<ReadingDetailScreenState>();
    // The verses load after the page has appeared, so without this wait the first tab could be
    // photographed before its text is there.
    if (!state || !QTest::qWaitFor([state] { return !state->isLoadingVerses(); }, 15000))
        return false;
    QQuickItem *tabs = root.shown(QStringLiteral("readingDetailTabs"));
    bool ok = true;
    // The number of tabs comes from the state, so it may differ between readings. The first
    // picture of "today-compact" in the light theme is today-compact-tab0-light.png.
    for (int tab = 0; tab < state->tabTitles().size(); ++tab) {
        tabs->setProperty("currentIndex", tab);
        ok &= save(root, folder, name + QStringLiteral("-tab%1").arg(tab), dark);
    }
    // For a group that was left the work ends with the tabs; the group isn't notified and no sheet
    // or confirmation is photographed.
    if (hasLeft)
        return ok;
    state->notifyGroup();
    // The list is read right after notifyGroup, with no wait between, so it has to be filled by
    // the time that call returns. Pending days lead to the catch-up sheet, an empty list to the
    // plain confirmation.
    if (!state->catchUpItems().isEmpty()) {
        ok &= save(root, folder, name + QStringLiteral("-catchup"), dark);
        // Ticks each row through the state, so the second picture of the sheet shows all of them
        // checked.
        for (int row = 0; row < state->catchUpItems().size(); ++row)
            state->setCatchUpChecked(row, true);
        ok &= save(root, folder, name + QStringLiteral("-catchup-all"), dark);
        // "Beritahu Grup": the sheet closes as confirmed and reports it.
        QObject *sheet = root.window->findChild<QObject *>(QStringLiteral("catchUpSheet"));
        if (!sheet)
            return false;
        // The flag has to be set before closing, since closing is what makes the sheet report its
        // outcome.
        sheet->setProperty("confirmed", true);
        QMetaObject::invokeMethod(sheet, "close");
        // Confirming must lead to the completion page. If it doesn't come up within 15 seconds the
        // whole shot counts as failed, although the earlier pictures are already saved.
        if (!QTest::qWaitFor([&root] { return root.currentName() == QLatin1String("khatamScreen"); }, 15000))
            return false;
        ok &= save(root, folder, name + QStringLiteral("-khatam"), dark);
    } else {
        // With nothing to catch up, the picture shows what notifyGroup opened directly.
        ok &= save(root, folder, name + QStringLiteral("-confirm"), dark);
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    bool ok = true;
    // Each shoot saves several pictures, so the names passed here are only prefixes and must
    // differ from each other, or later files would replace earlier ones.
    for (const bool dark : { false, true }) {
        // Group 2, day 3: two parts with prologues, one earlier day pending, the plan's last day.
        ok &= shoot(folder, QStringLiteral("last-day-wide"), QSize(1280, 800), dark, 2, 3, QStringLiteral("Hari ke-3"), false);
        ok &= shoot(folder, QStringLiteral("last-day-compact"), QSize(420, 800), dark, 2, 3, QStringLiteral("Hari ke-3"), false);
        // The same with day 2 opened already: both confirmed, the plan completes.
        ok &= shoot(folder, QStringLiteral("completion-wide"), QSize(1280, 800), dark, 2, 3, QStringLiteral("Hari ke-3"), false, 2);
        ok &= shoot(folder, QStringLiteral("completion-compact"), QSize(420, 800), dark, 2, 3, QStringLiteral("Hari ke-3"), false, 2);
        // Group 5, day 1: today's reading, nothing pending.
        ok &= shoot(folder, QStringLiteral("today-compact"), QSize(420, 800), dark, 5, 1, QStringLiteral("Hari ke-1"), false);
        // Group 8, which Maria left.
        ok &= shoot(folder, QStringLiteral("left-wide"), QSize(1000, 700), dark, 8, 2, QStringLiteral("Hari ke-2"), true);
    }
    return ok ? 0 : 1;
}
