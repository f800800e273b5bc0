#pragma once

#include "../signin/SignInRoot.h"

#include "core/utils/Clock.h"

#include <DevServer.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>
#include <optional>

/// The app's real root window signed in against the stand-in service, for
/// the reading-menu editor pages: a page pushed the way the reading menu
/// pushes it, its answer kept, and every request the service saw.
class MenuEditorRoot
{
public:
    MenuEditorRoot()
    {
        server = std::make_unique<DevServer>();
        server->setRequestLog([](const QString &) {});
        server->setRequestObserver([this](const ApiRequest &request, const ApiReply &reply) {
            QString line = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
            if (!request.query.isEmpty())
                line += QLatin1Char('?') + request.query.toString(QUrl::FullyDecoded);
            if (!request.body.isEmpty())
                line += QLatin1Char(' ') + QString::fromUtf8(request.body);
            seen.append(line + QStringLiteral(" -> ") + QString::number(reply.status));
        });
    }

    ~MenuEditorRoot()
    {
        root.reset();
        server.reset();
    }

    bool start()
    {
        QString error;
        if (!server->loadData(DevServer::defaultDataPath(), &error)) {
            qWarning().noquote() << error;
            return false;
        }
        if (server->listen() == 0)
            return false;
        root = std::make_unique<SignInRoot>(0);
        Clock::setSourceForTesting({});
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + server->baseUrl().toString());
        return true;
    }

    /// Signed in as that demo user (3 Ruth, admin; 1 Maria, member), on the dashboard.
    bool signIn(int userId, const QSize &size = QSize(1000, 800), bool dark = false)
    {
        const DemoUser user = *server->store().userById(userId);
        return root->openDashboard(server->store().createSession(userId), user.name, user.phone, user.role, size,
                                   dark);
    }

    /// Pushes the page at `path` (below the module) with `properties` and waits for it.
    bool open(const QString &path, const QVariantMap &properties, const QString &objectName)
    {
        m_outcome = std::make_shared<Outcome>();
        run(root->scope->get<AppNavigator>(), AppNavigator::pageUrl(path), properties, m_outcome);
        return root->waitForPage(objectName);
    }

    /// The id of the first book named `name` of scripture version 1.
    int bookId(const QString &name)
    {
        for (const ScriptureLibrary::Book &book : server->scripture().books(1)) {
            if (book.name == name)
                return book.id;
        }
        return 0;
    }

    /// The requests seen whose line starts with `prefix`.
    QStringList seenStartingWith(const QString &prefix) const
    {
        QStringList lines;
        for (const QString &line : seen) {
            if (line.startsWith(prefix))
                lines.append(line);
        }
        return lines;
    }

    QQuickItem *item(const QString &objectName) const { return root->item(objectName); }

    bool click(QQuickItem *target) const
    {
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        if (!QQuickTest::qWaitForPolish(root->window.data()))
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(root->window.data(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }

    bool click(const QString &objectName) const { return click(item(objectName)); }

    QString snackText() const { return root->snackBars()->text(); }

    /// Keeps a picture of the window for a look by eye.
    void shoot(const QString &name) const
    {
#ifdef ARTEFACTS_DIR
        const QString folder = QStringLiteral(ARTEFACTS_DIR) + QStringLiteral("/menu-editors");
        QDir().mkpath(folder);
        root->window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
#else
        Q_UNUSED(name);
#endif
    }

    std::unique_ptr<DevServer> server;
    std::unique_ptr<SignInRoot> root;
    QStringList seen;

    /// The pushed page has left the stack.
    bool answered() const { return m_outcome && m_outcome->answered; }
    /// Its answer (invalid: none).
    QVariant answer() const { return m_outcome ? m_outcome->answer : QVariant(); }

private:
    struct Outcome
    {
        bool answered = false;
        QVariant answer;
    };

    // A page still shown at the end of a test leaves after this fixture is
    // gone: the answer lands in a record of its own.
    static QCoro::Task<> run(AppNavigator *navigator, QUrl page, QVariantMap properties,
                             std::shared_ptr<Outcome> outcome)
    {
        QCoro::Task<QVariant> pushing = navigator->pushForResult(page, properties);
        const QVariant result = co_await pushing;
        outcome->answer = result;
        outcome->answered = true;
    }

    std::shared_ptr<Outcome> m_outcome;
};
