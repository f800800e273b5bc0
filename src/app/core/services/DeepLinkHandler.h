#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QUrl>

/// The app's "ovl:" links, handled by the root whatever page is shown:
/// "ovl://join/<code>" opens the preview of a group's join code, or parks
/// the code until somebody signs in; "ovl://register?phone=…" opens the
/// registration with the number filled in. Every other link is ignored.
///
/// Each link acts 800 ms after it arrived, independently of the others,
/// through the root's navigator and snack-bar host; a link whose page
/// cannot be shown because there is no navigator yet is dropped.
///
/// A link identical to one that arrived less than `repeatWindowMs` before
/// is the same request again (a link clicked many times, or many starts of
/// the program with one link) and is dropped, so a burst opens one page.
class DeepLinkHandler : public QObject
{
    Q_OBJECT
public:
    static constexpr auto channelName = "orvelia/deep_links";
    static constexpr int defaultActionDelayMs = 800;
    static constexpr auto parkedNotice = "Silakan masuk atau daftar dulu untuk bergabung ke grup.";
    static constexpr int parkedNoticeMs = 4000;
    static constexpr int repeatWindowMs = 3000;

    explicit DeepLinkHandler(QObject *parent = nullptr);

    /// Subscribes to the links that arrive while the app runs and asks for
    /// the one it was started with. Only the first call does anything.
    bool initDeepLinks();

    /// Judges one link and, when it is one of ours, acts on it after the
    /// delay; completes when that is done.
    QCoro::Task<> handleDeepLink(QUrl link);

    /// The wait between a link's arrival and its action (tests).
    void setActionDelay(int milliseconds) { m_actionDelayMs = milliseconds; }

private:
    /// True when `link` repeats one that arrived within the window; notes
    /// this arrival either way.
    bool isRepeat(const QUrl &link);

    bool m_initialised = false;
    int m_actionDelayMs = defaultActionDelayMs;
    /// The last arrival of each link seen within the window.
    QHash<QString, QDateTime> m_lastArrival;
};
