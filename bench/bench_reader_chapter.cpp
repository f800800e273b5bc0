// The reader with the longest chapter of the demo text, Psalm 119 (176
// verses), served by the stand-in service in this process:
//  - request to verses ready in the reader's state, and to the first frame
//    of a list showing them;
//  - switching between neighbouring chapters (119 <-> 120): time from the
//    reply leaving the server to the new verses being in the state.
// Target: a chapter switch lands within one frame (16.7 ms) of its reply.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench-bin/bench_reader_chapter [rounds]

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"

#include <DevServer.h>
#include <Engine.h>
#include <InMemorySecureStorage.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 frameBudgetNs = 16'666'667;

/// Runs the event loop until `done` holds (checked on every state change).
template<typename Done>
bool waitFor(AlkitabNotifier *reader, Done done, int timeoutMs = 30000)
{
    if (done())
        return true;
    QEventLoop loop;
    QObject::connect(reader, &AlkitabNotifier::stateChanged, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

const char *listQml = R"(
import QtQuick
Item {
    width: 800; height: 1000
    property var verses: []
    ListView {
        anchors.fill: parent
        model: parent.verses
        delegate: Text {
            required property string modelData
            width: ListView.view.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: 16
            text: modelData
        }
    }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    DevServer server;
    QString error;
    if (!server.loadData(DevServer::defaultDataPath(), &error) || server.listen() == 0) {
        std::fprintf(stderr, "stand-in service failed: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    qint64 lastVersesReplyNs = 0;
    server.setRequestLog([&](const QString &line) {
        if (line.startsWith(QLatin1String("GET /api/v1/scriptures/verses ")))
            lastVersesReplyNs = clock.nsecsElapsed();
    });
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + server.baseUrl().toString());
    Engine engine(EngineProject(QStringLiteral("data")));
    AppScope scope(&engine);
    InMemorySecureStorage storage(&engine); // nobody signed in

    AlkitabNotifier *reader = scope.get<AlkitabNotifier>();
    if (!waitFor(reader, [&] { return !reader->state().verses.isEmpty(); })) {
        std::fprintf(stderr, "the reader did not start\n");
        return 1;
    }
    const QList<ScriptureBook> books = reader->state().books;
    const auto psalms = std::find_if(books.cbegin(), books.cend(),
                                     [](const ScriptureBook &book) { return book.name == QLatin1String("Psalms"); });
    QCoro::waitFor(reader->selectBook(*psalms));

    const auto chapterShown = [&](const QString &chapter) {
        return [reader, chapter] {
            const AlkitabState &state = reader->state();
            return !state.isLoadingVerses && !state.verses.isEmpty() && state.verses.first().chapter == chapter;
        };
    };

    // Cold: the stand-in reads the chapter from the module for the first time.
    qint64 start = clock.nsecsElapsed();
    reader->selectChapter(QStringLiteral("119"));
    waitFor(reader, chapterShown(QStringLiteral("119")));
    const qint64 coldModelNs = clock.nsecsElapsed() - start;
    const qsizetype verseCount = reader->state().verses.size();

    QQmlEngine qml;
    QQmlComponent component(&qml);
    component.setData(listQml, QUrl());
    QQuickWindow window;
    window.resize(800, 1000);
    window.show();
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());

    const auto showInList = [&] {
        QStringList texts;
        for (const ScriptureVerse &verse : reader->state().verses)
            texts.append(verse.verse + u' ' + verse.text);
        root->setProperty("verses", texts);
    };
    const auto nextFrame = [&] {
        QEventLoop loop;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        window.update();
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    };
    nextFrame();

    // Warm: chapter 120, then 119 again, both already read by the stand-in.
    QCoro::waitFor(reader->selectChapter(QStringLiteral("120")));
    start = clock.nsecsElapsed();
    reader->selectChapter(QStringLiteral("119"));
    waitFor(reader, chapterShown(QStringLiteral("119")));
    const qint64 warmModelNs = clock.nsecsElapsed() - start;
    showInList();
    nextFrame();
    const qint64 firstFrameNs = clock.nsecsElapsed() - start;

    // Switches between neighbours: reply sent -> verses in the state, and -> next frame.
    QList<qint64> toState;
    QList<qint64> toFrame;
    for (int i = 0; i < rounds; ++i) {
        const bool forward = i % 2 == 0;
        const QString target = forward ? QStringLiteral("120") : QStringLiteral("119");
        if (forward)
            reader->nextChapter();
        else
            reader->previousChapter();
        waitFor(reader, chapterShown(target));
        toState.append(clock.nsecsElapsed() - lastVersesReplyNs);
        showInList();
        nextFrame();
        toFrame.append(clock.nsecsElapsed() - lastVersesReplyNs);
    }
    std::sort(toState.begin(), toState.end());
    std::sort(toFrame.begin(), toFrame.end());
    const auto median = [](const QList<qint64> &values) { return values.at(values.size() / 2); };

    std::printf("Psalm 119: %lld verses\n", qlonglong(verseCount));
    std::printf("request -> verses in the state, stand-in reading the module: %8.2f ms\n", ms(coldModelNs));
    std::printf("request -> verses in the state, chapter already read:        %8.2f ms\n", ms(warmModelNs));
    std::printf("request -> first frame of the verse list:                     %8.2f ms\n", ms(firstFrameNs));
    std::printf("switch 119 <-> 120, reply -> verses in the state: median %6.2f ms, max %6.2f ms (%d rounds)\n",
                ms(median(toState)), ms(toState.last()), rounds);
    std::printf("switch 119 <-> 120, reply -> next frame:          median %6.2f ms, max %6.2f ms\n",
                ms(median(toFrame)), ms(toFrame.last()));
    std::printf("target: within one frame (%.1f ms) of the reply: %s\n", ms(frameBudgetNs),
                median(toState) <= frameBudgetNs ? "met" : "missed");
    root.reset();
    return 0;
}
