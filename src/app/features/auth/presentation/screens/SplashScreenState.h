#pragma once

#include "core/utils/ScreenState.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

/// The splash page's state: the version text, and where the user goes once
/// the page has been shown long enough. After the wait a stored session is
/// checked (its age, then the server); a valid one opens the dashboard or,
/// when the server asks for a new password first, the forced password
/// change; anything else clears the stored session and opens the login page,
/// with a notice when a session had been stored. The splash replaces itself,
/// so going back never returns to it.
class SplashScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    Q_PROPERTY(QString initiatorName READ initiatorName CONSTANT)
public:
    /// How long the splash stays at least.
    static constexpr int minimumDisplayMs = 3000;
    /// How long the content fades in.
    static constexpr int fadeInMs = 1500;

    explicit SplashScreenState(QObject *parent = nullptr);

    /// Empty until the version is known, then "v" and the version.
    QString versionText() const { return m_versionText; }
    /// The initiator named in the credit line.
    QString initiatorName() const;

    /// The credit line's colour: the brand's gold, in a light theme mixed
    /// with 55 % black so that it reads on the light surface.
    Q_INVOKABLE static QColor nameColor(const QColor &gold, bool dark);

    /// Shortens the wait (tests); a negative value restores the standard one.
    static void setMinimumDisplayForTesting(int milliseconds);
    /// What the splash waits on before it routes, in place of the timer
    /// (tests end the wait when they choose); an empty one restores the timer.
    using DisplayWait = std::function<QCoro::Task<>()>;
    static void setDisplayWaitForTesting(DisplayWait wait);

protected:
    QCoro::Task<> load() override;

Q_SIGNALS:
    void versionTextChanged();

private:
    QCoro::Task<> initPackageInfo();
    QCoro::Task<> navigateOn();

    QString m_versionText;
};
