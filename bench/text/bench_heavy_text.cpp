// Texts a hostile or careless sender can make as large as they like:
//  - a prologue's stored rich text of 150, 300 and 600 KB made of "<", of
//    "&" or of words, read for the editor and for the reader and laid out in
//    a document as the reading page does: each doubling of the size should
//    no more than double the time (linear reading);
//  - a chat line of one unbroken megabyte arriving on the channel, drawn by
//    the chat list's real line delegate: the frame that shows it (target:
//    under 16 ms beyond an ordinary line's frame).
// Prints the numbers; asserts nothing.
//
// Run: QT_QPA_PLATFORM=offscreen taskset -c 6-7 build/bench-bin/bench_heavy_text

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/group/presentation/GroupChatModel.h"
#include "features/menu_bacaan/presentation/widgets/HtmlTextEditingController.h"
#include "features/menu_bacaan/presentation/widgets/PrologueDocument.h"

#include <Engine.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

double msOf(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

QString filled(const QString &piece, qsizetype bytes)
{
    QString text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += piece;
    text.truncate(bytes);
    return text;
}

void prologues()
{
    const QList<std::pair<const char *, QString>> kinds {
        { "\"<\"", QStringLiteral("<") },
        { "\"&\"", QStringLiteral("&") },
        { "words", QStringLiteral("kasih setia <b>damai</b> sukacita ") },
    };
    std::printf("prologue reading (ms)       size  editor  reader  document\n");
    for (const auto &[name, piece] : kinds) {
        for (const qsizetype kb : { 150, 300, 600 }) {
            const QString html = filled(piece, kb * 1024);
            const double parse = msOf([&] { PrologueFormat::parse(html); });
            const double display = msOf([&] { PrologueFormat::forDisplay(html); });
            QTextDocument document;
            const double build = msOf([&] { PrologueDocument::build(&document, html, Qt::white); });
            std::printf("  %-24s %4lld KB %7.1f %7.1f %9.1f\n", name, static_cast<long long>(kb), parse, display,
                        build);
        }
    }
}

const char *listQml = R"(
import QtQuick
import QtQuick.Controls
import Orvelia

ListView {
    width: 800; height: 900
    verticalLayoutDirection: ListView.BottomToTop
    spacing: 4
    reuseItems: true
    delegate: GroupChatLine {
        width: ListView.view ? ListView.view.width : 0
    }
}
)";

int chatLine(Engine &engine)
{
    GroupChatModel model;
    model.setMyUserId(QStringLiteral("1"));
    QList<GroupChatLine> lines;
    for (int i = 0; i < 20; ++i) {
        lines.append(GroupChatLine::fromItem({ { "id", 20 - i }, { "type", "chat" }, { "user_id", "2" },
                                               { "user_name", "Yohanes" }, { "content", "Amin, terima kasih." },
                                               { "created_at", "2026-06-10T08:00:00+07:00" } }));
    }
    model.reset(lines);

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
    const auto frameAfter = [&](const std::function<void()> &change) {
        QEventLoop loop;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        change();
        window.update();
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        loop.exec();
        return clock.nsecsElapsed() / 1e6;
    };
    frameAfter([] {});
    frameAfter([] {});

    int id = 21;
    const auto arrive = [&](const QString &content) {
        return frameAfter([&] {
            model.prepend(GroupChatLine::fromItem({ { "id", id++ }, { "type", "chat" }, { "user_id", "2" },
                                                    { "user_name", "Yohanes" }, { "content", content },
                                                    { "created_at", "2026-06-10T09:00:00+07:00" } }));
        });
    };
    const double ordinary = arrive(QStringLiteral("Selamat pagi semuanya, sudah baca bagian hari ini?"));
    const double huge = arrive(QString(1024 * 1024, QLatin1Char('w')));
    const double hugeWords = arrive(filled(QStringLiteral("kasih "), 1024 * 1024));
    std::printf("chat line arriving live (ms to its frame)\n");
    std::printf("  ordinary line              %9.1f\n", ordinary);
    std::printf("  1 MB without a break       %9.1f\n", huge);
    std::printf("  1 MB of words              %9.1f\n", hugeWords);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    prologues();

    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    Engine engine(EngineProject(QStringLiteral("data")));
    AppScope scope(&engine);
    engine.qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    return chatLine(engine);
}
