#pragma once

#include "SignInRoot.h"

#include "DevServer.h"

#include "core/services/AppNavigator.h"

#include <QTest>

#include <memory>

/// The real root window signed in as a demo user of the stand-in service
/// (or, with `scripted`, of the scripted loopback server), showing one
/// page of the app on top of the page the splash chose.
class AccountRoot : public SignInRoot
{
public:
    static constexpr auto otpCode = "4321";
    static inline const QString screens = QStringLiteral("features/auth/presentation/screens/");

    /// How long a step may take on a busy machine.
    static constexpr int waitMs = 15000;

    enum class Service { StandIn, Scripted };

    explicit AccountRoot(Service service = Service::StandIn)
    {
        if (service == Service::Scripted) {
            server->on("GET", QStringLiteral("/auth/validate"), 200,
                       envelope(200, QStringLiteral("Sesi valid."),
                                QJsonObject { { QStringLiteral("must_change_password"), false } }));
            return;
        }
        standIn = std::make_unique<DevServer>();
        standIn->setRequestLog([](const QString &) {});
        QString error;
        if (!standIn->loadData(DevServer::defaultDataPath(), &error) || standIn->listen(0) == 0)
            qFatal("stand-in service: %s", qPrintable(error));
        standIn->store().setFixedOtpCode(QString::fromLatin1(otpCode));
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + standIn->baseUrl().toString());
    }

    ~AccountRoot()
    {
        engine.reset();
        standIn.reset();
    }

    /// Stores a session of the demo user `id` (its name and number as the
    /// stand-in holds them) and shows the root.
    bool signInAs(int id, const QSize &size = QSize(900, 700))
    {
        QString token = QStringLiteral("scripted-token");
        QString name = QStringLiteral("Maria Simanjuntak");
        QString phone = QStringLiteral("6281200000001");
        if (standIn) {
            const std::optional<DemoUser> user = standIn->store().userById(id);
            if (!user)
                return false;
            token = standIn->store().createSession(id);
            name = user->name;
            phone = user->phone;
        }
        storeSession(token, 0, name, phone);
        return build(size);
    }

    /// Waits until the page on top is `objectName` and no transition runs.
    bool waitForPage(const QString &objectName, int timeoutMs = waitMs)
    {
        return SignInRoot::waitForPage(objectName, timeoutMs);
    }

    /// Puts `page` on top of whatever the splash opened.
    bool open(const QString &page, const QString &objectName, const QVariantMap &properties = {})
    {
        if (!QTest::qWaitFor([&] { return depth() >= 1 && currentName() != QLatin1String("splashScreen")
                                          && !navigator()->property("busy").toBool(); }, 10000))
            return false;
        scope->get<AppNavigator>()->push(AppNavigator::pageUrl(screens + page), properties);
        return waitForPage(objectName);
    }

    template<typename T>
    T *state() const
    {
        return currentPage() ? currentPage()->findChild<T *>() : nullptr;
    }

    /// The shown item named `objectName` on the current page (a page may
    /// hold hidden items of the same name, for another layout).
    QQuickItem *shown(const QString &objectName) const
    {
        if (!currentPage())
            return nullptr;
        for (QQuickItem *candidate : currentPage()->findChildren<QQuickItem *>(objectName))
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }

    /// Presses a shown control of the current page from the keyboard: the
    /// focus moves to it (and scrolls it into view), then Space.
    bool press(const QString &objectName)
    {
        QQuickItem *target = shown(objectName);
        if (!target || !target->isEnabled())
            return false;
        target->forceActiveFocus(Qt::TabFocusReason);
        if (!target->hasActiveFocus())
            return false;
        QTest::keyClick(window.data(), Qt::Key_Space);
        return true;
    }

    /// Sets a text field of the current page as the user's typing does.
    bool edit(const QString &objectName, const QString &text)
    {
        QQuickItem *field = shown(objectName);
        if (!field)
            return false;
        field->forceActiveFocus();
        QTest::keySequence(window.data(), QKeySequence::SelectAll);
        QTest::keyClick(window.data(), Qt::Key_Backspace);
        type(text);
        return field->property("text").toString() == text;
    }

    std::unique_ptr<DevServer> standIn;
};
