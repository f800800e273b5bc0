// The chat list of a group with 10 000 lines: the lines go into the chat
// model (as older history pages do) and into the chat page's list view with
// its real line delegate, then the view scrolls from the newest line to the
// oldest, one step per frame, offscreen.
//  - frame times while scrolling: max and p99 (target: under 16 ms);
//  - memory per line once loaded, beyond the text itself (target: under 1 KB).
// Prints the numbers; asserts nothing.
//
// Run: QT_QPA_PLATFORM=offscreen taskset -c 6-7 build/bench-bin/bench_chat_scroll [lines]

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/group/presentation/GroupChatModel.h"

#include <Engine.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

/// Resident memory of this process, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

const char *listQml = R"(
import QtQuick
import QtQuick.Controls
import Orvelia

ListView {
    id: lines
    width: 800; height: 900
    verticalLayoutDirection: ListView.BottomToTop
    spacing: 4
    reuseItems: true
    delegate: GroupChatLine {
        width: ListView.view ? ListView.view.width : 0
    }
}
)";

const QStringList kTexts {
    QStringLiteral("Selamat pagi semuanya, sudah baca bagian hari ini?"),
    QStringLiteral("Amin."),
    QStringLiteral("Ayat tentang kasih itu sangat menguatkan saya minggu ini. Terima kasih sudah berbagi renungan "
                   "yang panjang dan indah ini dengan kami semua di grup."),
    QStringLiteral("@Maria doakan keluarga saya ya"),
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int count = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;

    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    Engine engine(EngineProject(QStringLiteral("data")));
    AppScope scope(&engine);
    engine.qmlEngine()->addImportPath(QStringLiteral("qrc:/"));

    // The lines as pages of the service arrive: normalised items, 20 at a time.
    QList<QVariantMap> items;
    items.reserve(count);
    qint64 textBytes = 0;
    const QDateTime newest(QDate(2026, 6, 10), QTime(20, 0));
    for (int i = 0; i < count; ++i) {
        const QString content = kTexts.at(i % kTexts.size()) + QStringLiteral(" #") + QString::number(i);
        textBytes += content.size() * qint64(sizeof(QChar));
        QVariantMap item { { "id", count - i },
                           { "type", i % 17 == 5 ? "attendance" : "chat" },
                           { "user_id", QString::number(i % 5 + 1) },
                           { "user_name", i % 5 ? "Yohanes Pardede" : "Maria Simanjuntak" },
                           { "content", content },
                           { "created_at", newest.addSecs(-qint64(i) * 1800).toString(Qt::ISODate) },
                           { "mentions", QVariantList {} },
                           { "reactions", QVariantList {} } };
        if (i % 7 == 0)
            item.insert("reactions", QVariantList { QVariantMap { { "emoji", "👍" }, { "user", QVariantMap { { "name", "Ruth" } } } } });
        items.append(item);
    }

    GroupChatModel model;
    model.setMyUserId(QStringLiteral("1"));
    const qint64 before = residentBytes();
    QElapsedTimer clock;
    clock.start();
    for (int from = 0; from < count; from += 20) {
        QList<GroupChatLine> page;
        for (int i = from; i < std::min(count, from + 20); ++i)
            page.append(GroupChatLine::fromItem(items.at(i)));
        model.appendOlder(page);
    }
    const qint64 loadNs = clock.nsecsElapsed();
    const qint64 after = residentBytes();
    items.clear();

    QQmlComponent component(engine.qmlEngine());
    component.setData(listQml, QUrl(QStringLiteral("qrc:/bench/ChatList.qml")));
    QQuickWindow window;
    window.resize(800, 900);
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem *>(component.create()));
    if (!list) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    list->setParentItem(window.contentItem());
    list->setProperty("model", QVariant::fromValue(&model));
    window.show();

    const auto nextFrame = [&] {
        QEventLoop loop;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        window.update();
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    };
    nextFrame();
    nextFrame();

    // From the newest line (at the bottom) up to the oldest, 240 px a frame (a brisk flick).
    QList<qint64> frames;
    // The part of each frame spent moving the list: placing, making and
    // refilling line delegates happens as contentY changes.
    QList<qint64> moves;
    QElapsedTimer frame;
    int guard = 0;
    while (guard++ < 200000) {
        const double y = list->property("contentY").toDouble();
        const double top = list->property("originY").toDouble();
        if (y <= top + 0.5)
            break;
        frame.start();
        list->setProperty("contentY", std::max(top, y - 240));
        moves.append(frame.nsecsElapsed());
        nextFrame();
        frames.append(frame.nsecsElapsed());
        if (list->property("atYBeginning").toBool())
            break;
    }
    const auto worst = [](QList<qint64> times, int howMany) {
        QList<int> at(times.size());
        std::iota(at.begin(), at.end(), 0);
        std::sort(at.begin(), at.end(), [&times](int a, int b) { return times[a] > times[b]; });
        QStringList out;
        for (int i = 0; i < std::min<qsizetype>(howMany, at.size()); ++i)
            out.append(QStringLiteral("#%1 %2 ms").arg(at[i]).arg(double(times[at[i]]) / 1e6, 0, 'f', 1));
        return out.join(QStringLiteral(", "));
    };
    std::printf("slowest frames: %s\n", qPrintable(worst(frames, 6)));
    std::printf("slowest moves: %s\n", qPrintable(worst(moves, 6)));
    std::sort(moves.begin(), moves.end());
    std::sort(frames.begin(), frames.end());
    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    const qint64 p99 = frames.isEmpty() ? 0 : frames.at(std::min<qsizetype>(frames.size() - 1, frames.size() * 99 / 100));

    std::printf("chat lines: %d, loaded into the model in %.1f ms\n", count, ms(loadNs));
    std::printf("memory: %.0f bytes a line beyond its text (resident %+.1f MB, text %.1f MB)\n",
                double(after - before - textBytes) / count, double(after - before) / 1e6, double(textBytes) / 1e6);
    std::printf("scroll newest -> oldest: %lld frames, max %.2f ms, p99 %.2f ms, median %.2f ms\n",
                qlonglong(frames.size()), frames.isEmpty() ? 0.0 : ms(frames.last()), ms(p99),
                frames.isEmpty() ? 0.0 : ms(frames.at(frames.size() / 2)));
    if (!moves.isEmpty())
        std::printf("of which moving the list: max %.2f ms, p99 %.2f ms, median %.2f ms\n", ms(moves.last()),
                    ms(moves.at(std::min<qsizetype>(moves.size() - 1, moves.size() * 99 / 100))), ms(moves.at(moves.size() / 2)));
    std::printf("target: frames under 16 ms, under 1 KB a line beyond the text\n");
    list.reset();
    return 0;
}
