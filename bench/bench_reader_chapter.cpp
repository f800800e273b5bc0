// The chapter switch on the real reader page: the app's window with the
// reader screen and its state object, against the stand-in service with its
// real scripture text, the stand-in in a thread of its own (as the real
// service is another process), the demo member signed in. The reader steps between Psalm 118 (29
// verses, an ordinary chapter) and Psalm 119 (176 verses, the longest) as a
// user does, with the next- and previous-chapter calls of the page's buttons:
//  - warm: the stand-in has already read the chapter (its reply is ready);
//  - cold: the stand-in reads the chapter from the module for this request.
// Per switch, in each reading mode:
//  - request -> the next frame that shows the new chapter (frameSwapped);
//  - the time the GUI thread spent in handlers meanwhile (every event and
//    the frame's rendering);
//  - the longest single handler from the request until the switch has
//    settled (the whole chapter in the text, and 100 ms for the reading
//    history to be saved): how long the window was held at once.
// Target, Psalm 119 on the software renderer: the next frame within 16.7 ms
// median and 33 ms at the 95th percentile, and no handler holding the window
// longer than a frame.
//
// Run: QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
//        build/bench-bin/bench_reader_chapter [rounds]
// (both are the defaults when unset).

#include "core/config/AppEnv.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/presentation/ReaderText.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/alkitab/presentation/providers/ReaderSettingsNotifier.h"
#include "features/alkitab/presentation/screens/AlkitabScreenState.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/auth/presentation/screens/SplashScreenState.h"
#include "features/tutorial/presentation/OnboardingState.h"

#include <DevServer.h>
#include <Engine.h>
#include <InMemorySecureStorage.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>

namespace {

constexpr qint64 frameBudgetNs = 16'666'667;
constexpr qint64 p95BudgetNs = 33'000'000;

QElapsedTimer &benchClock()
{
    static QElapsedTimer timer;
    return timer;
}

/// Times every event the GUI thread handles (outermost only) while a
/// switch is being measured: up to its frame, and until it has settled.
/// Only the GUI thread touches the figures.
class TimedApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Events of other threads (the stand-in's, the network's) are not the window's.
        if (QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        if (m_depth > 0 || !m_measuring) {
            ++m_depth;
            const bool result = QGuiApplication::notify(receiver, event);
            --m_depth;
            return result;
        }
        ++m_depth;
        const qint64 start = benchClock().nsecsElapsed();
        const bool result = QGuiApplication::notify(receiver, event);
        --m_depth;
        const qint64 end = benchClock().nsecsElapsed();
        m_longestNs = std::max(m_longestNs, end - start);
        if (m_frameNs == 0 || start < m_frameNs) {
            const qint64 until = m_frameNs > 0 ? std::min(m_frameNs, end) : end;
            m_busyToFrameNs += until - start;
            m_longestToFrameNs = std::max(m_longestToFrameNs, until - start);
        }
        return result;
    }

    void startMeasuring()
    {
        m_busyToFrameNs = 0;
        m_longestToFrameNs = 0;
        m_longestNs = 0;
        m_frameNs = 0;
        m_measuring = true;
    }
    /// The switch has reached its frame: the event running now counts up to here.
    void frameReached(qint64 frameNs) { m_frameNs = frameNs; }
    void stopMeasuring() { m_measuring = false; }
    qint64 busyToFrameNs() const { return m_busyToFrameNs; }
    qint64 longestToFrameNs() const { return m_longestToFrameNs; }
    qint64 longestNs() const { return m_longestNs; }

private:
    int m_depth = 0;
    bool m_measuring = false;
    qint64 m_frameNs = 0;
    qint64 m_busyToFrameNs = 0;
    qint64 m_longestToFrameNs = 0;
    qint64 m_longestNs = 0;
};

/// The stand-in service, in a thread of its own.
class ServerThread
{
public:
    bool start()
    {
        std::promise<bool> ready;
        std::future<bool> started = ready.get_future();
        m_thread.reset(QThread::create([this, &ready] {
            DevServer server;
            QString error;
            const bool ok = server.loadData(DevServer::defaultDataPath(), &error) && server.listen() != 0;
            if (!ok)
                std::fprintf(stderr, "stand-in service failed: %s\n", qPrintable(error));
            server.setRequestLog([](const QString &) {});
            m_server = &server;
            m_baseUrl = server.baseUrl();
            ready.set_value(ok);
            if (ok)
                QEventLoop().exec();
            m_server = nullptr;
        }));
        m_thread->start();
        return started.get();
    }

    ~ServerThread()
    {
        if (m_thread) {
            m_thread->quit();
            m_thread->wait();
        }
    }

    QUrl baseUrl() const { return m_baseUrl; }

    /// The stand-in forgets the chapters it has read: the next request of
    /// each reads it from the module again.
    void forgetChapters()
    {
        QMetaObject::invokeMethod(
                m_server, [this] { m_server->scripture().forgetReadChapters(); }, Qt::BlockingQueuedConnection);
    }

private:
    std::unique_ptr<QThread> m_thread;
    DevServer *m_server = nullptr;
    QUrl m_baseUrl;
};

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

qint64 percentile(QList<qint64> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(share * double(values.size())));
    return values.at(std::clamp<qsizetype>(rank - 1, 0, values.size() - 1));
}

bool waitFor(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

struct Sample
{
    qint64 toFrameNs = 0;
    qint64 busyNs = 0;
    qint64 longestNs = 0;
};

/// Runs the event loop for `ms` milliseconds.
void settle(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    benchClock().start();
    TimedApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir preferences;
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaBench"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    SplashScreenState::setMinimumDisplayForTesting(0);
    OnboardingGate::setSuppressedForTesting(true);

    ServerThread server;
    if (!server.start())
        return 1;
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + server.baseUrl().toString());
    Engine engine(EngineProject(QStringLiteral("data")));
    AppScope scope(&engine);
    InMemorySecureStorage storage(&engine);
    // A member reads: each chapter shown is saved in the reading history.
    QCoro::Task<bool> login = scope.get<AuthNotifier>()->login(QStringLiteral("6281200000001"),
                                                               QStringLiteral("member123"));
    if (!QCoro::waitFor(std::move(login))) {
        std::fprintf(stderr, "the demo member could not sign in\n");
        return 1;
    }

    QQmlEngine *qml = engine.qmlEngine();
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(qml, QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    engine.setView(window.get());
    window->resize(1000, 800);
    window->show();
    QObject *stack = window->findChild<QObject *>(QStringLiteral("appNavigator"));
    const auto currentPage = [stack]() -> QQuickItem * {
        return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    };
    const auto pageIs = [&](const QString &name) {
        QQuickItem *page = currentPage();
        return page && page->objectName() == name && !stack->property("busy").toBool();
    };
    if (!waitFor([&] { return pageIs(QStringLiteral("loginScreen")) || pageIs(QStringLiteral("dashboardScreen")); })) {
        std::fprintf(stderr, "the app did not start\n");
        return 1;
    }
    scope.get<AppNavigator>()->replaceAll(
            AppNavigator::pageUrl(QStringLiteral("features/alkitab/presentation/AlkitabScreen.qml")));
    if (!waitFor([&] { return pageIs(QStringLiteral("alkitabScreen")); })) {
        std::fprintf(stderr, "the reader page did not open\n");
        return 1;
    }
    AlkitabScreenState *reader = currentPage()->findChild<AlkitabScreenState *>();
    AlkitabNotifier *notifier = scope.get<AlkitabNotifier>();
    ReaderSettingsNotifier *settings = scope.get<ReaderSettingsNotifier>();
    ArchiveNotifier *archive = scope.get<ArchiveNotifier>();
    const auto chapterShown = [&](const QString &chapter) {
        return reader->contentState() == QLatin1String("text") && notifier->selectedChapter() == chapter
                && notifier->state().selectedBook && notifier->state().selectedBook->name == QLatin1String("Psalms")
                && reader->itemCount() > 0;
    };
    if (!reader || !waitFor([&] { return reader->contentState() == QLatin1String("text"); })) {
        std::fprintf(stderr, "the reader shows no text\n");
        return 1;
    }
    reader->chooseBook(int(reader->bookNames().indexOf(QStringLiteral("Psalms"))));
    waitFor([&] {
        return notifier->state().selectedBook && notifier->state().selectedBook->name == QLatin1String("Psalms")
                && reader->contentState() == QLatin1String("text");
    });
    reader->chooseChapter(int(reader->chapters().indexOf(QStringLiteral("118"))));
    if (!waitFor([&] { return chapterShown(QStringLiteral("118")); })) {
        std::fprintf(stderr, "Psalm 118 is not shown\n");
        return 1;
    }

    // ORVELIA_BENCH_TRACE=1: each request, and each change of the text as it happens.
    const bool trace = qEnvironmentVariableIntValue("ORVELIA_BENCH_TRACE") == 1;
    // The frame that ends a switch: the first one whose content was taken
    // (synchronised) with the new chapter in place.
    QString awaited;
    bool syncedShown = false;
    qint64 frameNs = 0;
    QObject::connect(
            window.get(), &QQuickWindow::beforeSynchronizing, window.get(),
            [&] { syncedShown = !awaited.isEmpty() && chapterShown(awaited); }, Qt::DirectConnection);
    QObject::connect(
            window.get(), &QQuickWindow::frameSwapped, window.get(),
            [&] {
                if (syncedShown && frameNs == 0) {
                    frameNs = benchClock().nsecsElapsed();
                    app.frameReached(frameNs);
                    if (trace)
                        std::fprintf(stderr, "%.2f ms: the frame\n", ms(frameNs));
                }
            },
            Qt::DirectConnection);

    if (trace) {
        QObject::connect(reader, &AlkitabScreenState::documentChanged, reader, [&] {
            std::fprintf(stderr, "%.2f ms: text of %s, %d items\n", ms(benchClock().nsecsElapsed()),
                         qPrintable(notifier->selectedChapter()), reader->itemCount());
        });
    }
    // One switch as the page's buttons make it.
    const auto step = [&](bool forward) -> std::optional<Sample> {
        awaited = forward ? QStringLiteral("119") : QStringLiteral("118");
        syncedShown = false;
        frameNs = 0;
        qint64 requestNs = 0;
        QTimer::singleShot(0, reader, [&] {
            requestNs = benchClock().nsecsElapsed();
            if (trace)
                std::fprintf(stderr, "%.2f ms: request of %s\n", ms(requestNs), forward ? "119" : "118");
            if (forward)
                reader->nextChapter();
            else
                reader->previousChapter();
        });
        app.startMeasuring();
        const bool reached = waitFor([&] { return frameNs > 0; });
        const QString target = awaited;
        awaited.clear();
        // Settled: the whole chapter in the text, and 100 ms more (the
        // reading history is saved meanwhile).
        const bool whole = reached && waitFor([&] {
            const QList<ScriptureVerse> &verses = notifier->state().verses;
            const qsizetype items = reader->listMode() ? verses.size() : groupParagraphs(verses).size();
            return chapterShown(target) && reader->itemCount() == items && !archive->isLoading();
        });
        settle(100);
        app.stopMeasuring();
        if (!whole)
            return std::nullopt;
        return Sample { frameNs - requestNs, app.busyToFrameNs(), app.longestNs() };
    };

    struct Case
    {
        const char *name;
        QString mode;
        bool cold;
        QList<Sample> to119;
        QList<Sample> to118;
    };
    QList<Case> cases = {
        { "paragraph, warm", QStringLiteral("paragraph"), false, {}, {} },
        { "paragraph, cold", QStringLiteral("paragraph"), true, {}, {} },
        { "list, warm", QStringLiteral("list"), false, {}, {} },
        { "list, cold", QStringLiteral("list"), true, {}, {} },
    };
    // A first switch each way, unmeasured: the code runs once before it is timed.
    if (!step(true) || !step(false)) {
        std::fprintf(stderr, "a switch did not reach its frame\n");
        return 1;
    }
    for (int round = 0; round < rounds; ++round) {
        for (Case &c : cases) {
            if (settings->readingMode() != c.mode) {
                ReaderSettings changed = settings->settings();
                changed.readingMode = c.mode;
                settings->saveSettings(changed);
                waitFor([&] { return reader->listMode() == (c.mode == QLatin1String("list")); });
            }
            for (const bool forward : { true, false }) {
                if (c.cold)
                    server.forgetChapters();
                const std::optional<Sample> sample = step(forward);
                if (!sample) {
                    std::fprintf(stderr, "a switch did not reach its frame\n");
                    return 1;
                }
                (forward ? c.to119 : c.to118).append(*sample);
            }
        }
    }

    std::printf("the reader page, %d x %d, %s renderer, platform %s; %d switches per line\n", window->width(),
                window->height(), qgetenv("QT_QUICK_BACKEND").constData(), qPrintable(app.platformName()),
                rounds);
    std::printf("%-16s %-24s  %-25s  %-25s  %s\n", "mode, stand-in", "to", "request -> frame med/p95",
                "in handlers med/p95", "longest handler to settled med/max");
    bool met = true;
    for (const Case &c : cases) {
        for (const bool forward : { true, false }) {
            const QList<Sample> &samples = forward ? c.to119 : c.to118;
            QList<qint64> frame, busy, longest;
            for (const Sample &s : samples) {
                frame.append(s.toFrameNs);
                busy.append(s.busyNs);
                longest.append(s.longestNs);
            }
            std::printf("%-16s %-24s  %9.2f / %9.2f ms  %9.2f / %9.2f ms  %9.2f / %9.2f ms\n", c.name,
                        forward ? "Psalm 119 (176 verses)" : "Psalm 118 (29 verses)", ms(percentile(frame, 0.5)),
                        ms(percentile(frame, 0.95)), ms(percentile(busy, 0.5)), ms(percentile(busy, 0.95)),
                        ms(percentile(longest, 0.5)), ms(percentile(longest, 1.0)));
            if (forward && (percentile(frame, 0.5) > frameBudgetNs || percentile(frame, 0.95) > p95BudgetNs
                            || percentile(longest, 1.0) > frameBudgetNs))
                met = false;
        }
    }
    std::printf("target (Psalm 119: frame within %.1f ms median, %.1f ms p95, no handler over %.1f ms): %s\n",
                ms(frameBudgetNs), ms(p95BudgetNs), ms(frameBudgetNs), met ? "met" : "missed");
    window.reset();
    return 0;
}
