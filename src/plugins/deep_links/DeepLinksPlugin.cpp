#include "DeepLinksPlugin.h"

#include <Engine.h>
#include <PluginRegistrar.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

#if defined(Q_OS_UNIX)
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QRegularExpression>
#endif

namespace {

// A hand-over is one line: the link (possibly empty) and a line feed; the
// running program answers with one line once it has taken it.
constexpr qint64 maxLineBytes = 16 * 1024;
constexpr int connectTimeoutMs = 1000;
constexpr int answerTimeoutMs = 3000;
const QByteArray answerLine = QByteArrayLiteral("ok\n");
const QString socketFileName = QStringLiteral("orvelia-links");

/// What the plug-in holds for the life of the process.
struct LinkState
{
    QString initialLink;
    bool claimed = false;
    QPointer<QLocalServer> server;
    QPointer<Engine> engine;
    /// Links handed over before the plug-in was registered.
    QStringList pending;
};

LinkState &state()
{
    static LinkState s_state;
    return s_state;
}

void bringWindowForward()
{
    Engine *engine = state().engine;
    QQuickWindow *view = engine ? engine->view() : nullptr;
    // A window still waiting for its first frame stays hidden; the host shows it.
    if (!view || !view->isVisible())
        return;
    if (view->windowStates() & Qt::WindowMinimized)
        view->showNormal();
    view->raise();
    view->requestActivate();
}

void deliver(const QString &link)
{
    LinkState &s = state();
    if (!s.engine) {
        if (!link.isEmpty())
            s.pending.append(link);
        return;
    }
    if (!link.isEmpty())
        s.engine->sendEvent(QLatin1String(deepLinksChannel), QVariantMap{{QStringLiteral("link"), link}});
    bringWindowForward();
}

void serveConnection(QLocalSocket *socket)
{
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A later start writes its line at once: a connection that stays silent
    // would otherwise hold its socket for the life of the program.
    QTimer::singleShot(DeepLinkInstance::idleTimeoutMs, socket, [socket] {
        if (socket->state() != QLocalSocket::UnconnectedState)
            socket->abort();
        socket->deleteLater();
    });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf('\n');
        if (end < 0) {
            // Nobody else can reach the socket, but a line without end is still no link.
            if (buffer->size() > maxLineBytes)
                socket->abort();
            return;
        }
        const QString link = QString::fromUtf8(buffer->left(end)).trimmed();
        buffer->clear();
        socket->write(answerLine);
        socket->flush();
        socket->disconnectFromServer();
        if (end <= maxLineBytes)
            deliver(link);
    });
}

/// True when a running program took the link.
bool handOver(const QString &name, const QString &link)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(link.toUtf8() + '\n');
    socket.waitForBytesWritten(answerTimeoutMs);
    // A program that accepted the connection runs, answer or not: this
    // start ends either way, so that there is never a second window.
    while (!socket.canReadLine() && socket.waitForReadyRead(answerTimeoutMs)) {
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace

QString DeepLinkInstance::linkFromArguments(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QUrl url(arguments.at(i), QUrl::StrictMode);
        if (url.isValid() && url.scheme().compare(QLatin1String("ovl"), Qt::CaseInsensitive) == 0)
            return arguments.at(i);
    }
    return {};
}

#if defined(Q_OS_UNIX)
bool DeepLinkInstance::isPrivateFolder(const QString &path)
{
    struct stat info {};
    // lstat: a symbolic link is not the folder it points to.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}
#endif

QString DeepLinkInstance::socketFolder()
{
#if defined(Q_OS_UNIX)
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    // A folder of our own in the temporary folder. One that exists already
    // is used only when it is private; anything else there (another user's
    // folder, a link, a folder others may enter) is never repaired or
    // entered, since whoever made it may be listening in it.
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("orvelia-%1").arg(::getuid()));
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(own) ? own : QString();
#else
    return {};
#endif
}

QString DeepLinkInstance::serverName()
{
#if defined(Q_OS_UNIX)
    const QString folder = socketFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(socketFileName);
#else
    QString user = qEnvironmentVariable("USERNAME");
    user.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
    return QStringLiteral("orvelia-links-") + user;
#endif
}

DeepLinkInstance::Outcome DeepLinkInstance::claim(const QStringList &arguments)
{
    LinkState &s = state();
    s.claimed = true;
    s.initialLink = linkFromArguments(arguments);

    const QString name = serverName();
    if (name.isEmpty()) {
        QTextStream(stderr) << "orvelia: no folder private to this user for the link socket; "
                               "links from later starts will not arrive"
                            << Qt::endl;
        return Outcome::Primary;
    }
    if (handOver(name, s.initialLink))
        return Outcome::HandedOver;

    auto *server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = server->listen(name);
    if (!listening && server->serverError() == QAbstractSocket::AddressInUseError) {
        // Another start may have won the race since; else the socket was
        // left behind by a program that ended without closing it.
        if (handOver(name, s.initialLink)) {
            delete server;
            return Outcome::HandedOver;
        }
        QLocalServer::removeServer(name);
        listening = server->listen(name);
    }
    if (!listening) {
        QTextStream(stderr) << "orvelia: links from later starts will not arrive: " << server->errorString()
                            << Qt::endl;
        delete server;
        return Outcome::Primary;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *socket = server->nextPendingConnection())
            serveConnection(socket);
    });
    s.server = server;
    return Outcome::Primary;
}

void DeepLinksPluginRegisterWithRegistrar(PluginRegistrar *registrar)
{
    LinkState &s = state();
    if (!s.claimed)
        s.initialLink = DeepLinkInstance::linkFromArguments(QCoreApplication::arguments());
    s.engine = registrar->engine();

    registrar->setMethodCallHandler(QLatin1String(deepLinksChannel),
                                    [](const MethodCall &call, const MethodResult &result) {
        if (call.method != QLatin1String("getInitialLink")) {
            result.notImplemented();
            return;
        }
        const QString link = state().initialLink;
        result.success(link.isEmpty() ? QVariant() : QVariant(link));
    });

    const QStringList pending = std::exchange(s.pending, {});
    for (const QString &link : pending)
        deliver(link);
}
