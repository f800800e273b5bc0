// The chat list of a group with 10 000 lines: the lines go into the chat
// model (as older history pages do) and into the chat page's list view with
// its real line delegate, then the view scrolls from the newest line to the
// oldest, one step per frame, offscreen.
//  - frame times while scrolling: max and p99 (target: under 16 ms);
//  - memory per line once loaded, beyond the text itself (target: under 1 KB),
//    counted from before the lines exist: from before the service's items
//    are made (as a reply's would be) until the model holds the lines and
//    the items are gone again (the allocator's free space given back to the
//    system at both ends). Resident memory and the heap in use (the
//    allocations themselves, with the allocator's own headers) are given both.
// Prints the numbers; asserts nothing.
//
// Run: QT_QPA_PLATFORM=offscreen taskset -c 6-7 build/bench-bin/bench_chat_scroll [lines]
//
// With ORVELIA_BENCH_FRAME_LOG=<ms> it also tells, for every frame slower
// than that, where the frame went: moving the list, polishing, syncing and
// rendering the scene, how many line delegates were made, which QML files
// were asked for (and whether for the first time), and each garbage
// collection of the JavaScript heap that ran inside the frame.

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/group/presentation/GroupChatModel.h"

#include <Engine.h>

#include <QElapsedTimer>
#include <QHash>
#include <QQmlAbstractUrlInterceptor>
#include <QSet>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <numeric>
#include <cstdio>
#include <functional>
#include <memory>
#include <time.h>
#include <unistd.h>

namespace {

/// CPU time this thread has used, in ns: a frame's wall time beyond it was
/// spent waiting (for the update timer, or for the CPU while other programs
/// ran on it).
qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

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

/// What one frame did, for the frame log.
struct FrameNotes {
    qint64 synced = -1;   // ns from the frame's start to the end of syncing
    qint64 rendered = -1; // ns from the frame's start to the end of rendering
    qint64 polished = -1; // ns to the end of polishing the items
    qint64 requested = -1; // ns to the window's update request being handled
    int newLines = 0;     // line delegates made (not reused) in the frame
    QStringList files;    // QML files asked for, "*" marking a first time
    QStringList gc;       // the garbage collector's own report of each run
};

FrameNotes *currentNotes = nullptr;
QtMessageHandler previousHandler = nullptr;

void noteMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (currentNotes && context.category && QByteArray(context.category).startsWith("qt.qml.gc")) {
        currentNotes->gc.append(message.simplified());
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

/// Notes each QML file the engine is asked for in the frame.
class FileNotes : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (currentNotes && type == QmlFile) {
            const QString name = url.fileName();
            currentNotes->files.append(seen.contains(name) ? name : QLatin1Char('*') + name);
        }
        seen.insert(url.fileName());
        return url;
    }
    QSet<QString> seen;
};

/// Notes when the window starts handling its update request.
class UpdateNotes : public QObject
{
public:
    explicit UpdateNotes(std::function<void()> noted) : m_noted(std::move(noted)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            m_noted();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_noted;
};

/// Bytes the allocator has handed out and not had back.
qint64 heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
}

} // namespace

int main(int argc, char *argv[])
{
    const double logAboveMs = qEnvironmentVariableIsSet("ORVELIA_BENCH_FRAME_LOG")
        ? qEnvironmentVariable("ORVELIA_BENCH_FRAME_LOG").toDouble() : -1;
    if (logAboveMs >= 0) {
        // The garbage collector reports each run in these categories.
        qputenv("QT_LOGGING_RULES", "qt.qml.gc.statistics.debug=true;qt.qml.gc.allocatorStats.debug=true");
        previousHandler = qInstallMessageHandler(noteMessage);
    }
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int count = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;

    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    Engine engine(EngineProject(QStringLiteral("data")));
    AppScope scope(&engine);
    engine.qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    FileNotes fileNotes;
    if (logAboveMs >= 0)
        engine.qmlEngine()->addUrlInterceptor(&fileNotes);

    GroupChatModel model;
    model.setMyUserId(QStringLiteral("1"));
    // Counted from here: nothing of the lines exists yet.
    malloc_trim(0);
    const qint64 before = residentBytes();
    const qint64 heapBefore = heapInUse();

    // The lines as pages of the service arrive: normalised items, 20 at a
    // time, each page's items gone once its lines are in the model.
    qint64 textBytes = 0;
    const QDateTime newest(QDate(2026, 6, 10), QTime(20, 0));
    const auto makeItem = [&](int i) {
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
        return item;
    };

    qint64 loadingNs = 0;
    for (int from = 0; from < count; from += 20) {
        QList<QVariantMap> items;
        for (int i = from; i < std::min(count, from + 20); ++i)
            items.append(makeItem(i));
        QElapsedTimer clock;
        clock.start();
        QList<GroupChatLine> page;
        for (const QVariantMap &item : std::as_const(items))
            page.append(GroupChatLine::fromItem(item));
        model.appendOlder(page);
        loadingNs += clock.nsecsElapsed();
    }
    const qint64 loadNs = loadingNs;
    // What the items' memory left free goes back to the system, as it was
    // before counting began: what stays is the lines'.
    malloc_trim(0);
    const qint64 after = residentBytes();
    const qint64 heapAfter = heapInUse();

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

    FrameNotes notes;
    QElapsedTimer frame;
    UpdateNotes updateNotes([&] {
        if (notes.requested < 0)
            notes.requested = frame.nsecsElapsed();
    });
    if (logAboveMs >= 0) {
        QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window,
                         [&] { notes.synced = frame.nsecsElapsed(); }, Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterRendering, &window,
                         [&] { notes.rendered = frame.nsecsElapsed(); }, Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterAnimating, &window,
                         [&] { notes.polished = frame.nsecsElapsed(); }, Qt::DirectConnection);
        window.installEventFilter(&updateNotes);
    }
    QSet<QQuickItem *> linesSeen;
    const auto countNewLines = [&] {
        auto *content = list->property("contentItem").value<QQuickItem *>();
        int made = 0;
        for (QQuickItem *child : content->childItems())
            if (!linesSeen.contains(child)) {
                linesSeen.insert(child);
                ++made;
            }
        return made;
    };
    if (logAboveMs >= 0)
        countNewLines();
    QStringList frameLog;

    // From the newest line (at the bottom) up to the oldest, 240 px a frame (a brisk flick).
    QList<qint64> frames;
    // The part of each frame spent moving the list: placing, making and
    // refilling line delegates happens as contentY changes.
    QList<qint64> moves;
    // The CPU time the GUI thread spent on each frame.
    QList<qint64> cpu;
    int guard = 0;
    while (guard++ < 200000) {
        const double y = list->property("contentY").toDouble();
        const double top = list->property("originY").toDouble();
        if (y <= top + 0.5)
            break;
        notes = FrameNotes {};
        currentNotes = logAboveMs >= 0 ? &notes : nullptr;
        const qint64 cpuAtStart = threadCpuNs();
        frame.start();
        list->setProperty("contentY", std::max(top, y - 240));
        moves.append(frame.nsecsElapsed());
        nextFrame();
        frames.append(frame.nsecsElapsed());
        cpu.append(threadCpuNs() - cpuAtStart);
        currentNotes = nullptr;
        if (logAboveMs >= 0) {
            notes.newLines = countNewLines();
            const auto at = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 1); };
            if (double(frames.last()) / 1e6 > logAboveMs) {
                QString text = QStringLiteral("frame #%1 %2 ms (CPU %10): move %3, update handled from %4, polished %5, synced %6,"
                                              " rendered %7; %8 lines made; files [%9]")
                                   .arg(frames.size() - 1)
                                   .arg(at(frames.last()), at(moves.last()), at(notes.requested), at(notes.polished),
                                        at(notes.synced), at(notes.rendered))
                                   .arg(notes.newLines)
                                   .arg(notes.files.join(QLatin1Char(' ')))
                                   .arg(at(cpu.last()));
                if (!notes.gc.isEmpty())
                    text += QStringLiteral("; GC: ") + notes.gc.join(QStringLiteral(" | "));
                frameLog.append(text);
            }
        }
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
    for (const QString &line : frameLog)
        std::printf("%s\n", qPrintable(line));
    std::printf("slowest frames: %s\n", qPrintable(worst(frames, 6)));
    std::printf("slowest moves: %s\n", qPrintable(worst(moves, 6)));
    std::printf("slowest in CPU time: %s\n", qPrintable(worst(cpu, 6)));
    std::sort(moves.begin(), moves.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(frames.begin(), frames.end());
    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    const qint64 p99 = frames.isEmpty() ? 0 : frames.at(std::min<qsizetype>(frames.size() - 1, frames.size() * 99 / 100));

    std::printf("chat lines: %d, loaded into the model in %.1f ms\n", count, ms(loadNs));
    std::printf("memory from before the lines exist: resident %.0f bytes a line beyond its text, %.0f in all"
                " (%+.1f MB, text %.1f MB); heap in use %.0f bytes a line beyond its text, %.0f in all\n",
                double(after - before - textBytes) / count, double(after - before) / count, double(after - before) / 1e6,
                double(textBytes) / 1e6, double(heapAfter - heapBefore - textBytes) / count,
                double(heapAfter - heapBefore) / count);
    std::printf("scroll newest -> oldest: %lld frames, max %.2f ms, p99 %.2f ms, median %.2f ms\n",
                qlonglong(frames.size()), frames.isEmpty() ? 0.0 : ms(frames.last()), ms(p99),
                frames.isEmpty() ? 0.0 : ms(frames.at(frames.size() / 2)));
    if (!moves.isEmpty())
        std::printf("of which moving the list: max %.2f ms, p99 %.2f ms, median %.2f ms\n", ms(moves.last()),
                    ms(moves.at(std::min<qsizetype>(moves.size() - 1, moves.size() * 99 / 100))), ms(moves.at(moves.size() / 2)));
    if (!cpu.isEmpty())
        std::printf("CPU time of the GUI thread a frame: max %.2f ms, p99 %.2f ms, median %.2f ms\n", ms(cpu.last()),
                    ms(cpu.at(std::min<qsizetype>(cpu.size() - 1, cpu.size() * 99 / 100))), ms(cpu.at(cpu.size() / 2)));
    std::printf("target: frames under 16 ms, under 1 KB a line beyond the text\n");
    list.reset();
    return 0;
}
