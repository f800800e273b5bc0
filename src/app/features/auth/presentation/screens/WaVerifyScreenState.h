#pragma once

#include "core/services/ForegroundWatcher.h"
#include "core/utils/ScreenState.h"
#include "features/auth/data/WaVerifyApi.h"
#include "features/auth/data/WaVerifyInfo.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The verification page's state: shows the prepared message, opens
/// WhatsApp with it, then polls the verification's status every 3 seconds
/// until the service reports it verified (on to the password creation),
/// expired or unknown (the expired view) or the number not registered.
///
/// Polling starts at once for a resumed verification, otherwise only once
/// WhatsApp has opened. At most one status request is in flight; a failed
/// one marks the page offline and polling goes on. A return of the app to
/// the foreground polls at once.
class WaVerifyScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY inputChanged)
    Q_PROPERTY(QVariant info READ infoValue WRITE setInfo NOTIFY inputChanged)
    Q_PROPERTY(bool resumed READ resumed WRITE setResumed NOTIFY inputChanged)
    Q_PROPERTY(View view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY viewChanged)
    Q_PROPERTY(bool longWait READ longWait NOTIFY viewChanged)
    Q_PROPERTY(QString senderNote READ senderNote NOTIFY inputChanged)
    Q_PROPERTY(QString waitingNote READ waitingNote NOTIFY inputChanged)
    Q_PROPERTY(QString messagePreview READ messagePreview NOTIFY inputChanged)
    Q_PROPERTY(QString endTitle READ endTitle NOTIFY viewChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY viewChanged)
    Q_PROPERTY(QString endButton READ endButton NOTIFY viewChanged)
public:
    enum View { Instructions, Waiting, Expired, NotRegistered };
    Q_ENUM(View)

    static constexpr int defaultPollIntervalMs = 3000;
    static constexpr qint64 longWaitSeconds = 120;
    static constexpr auto verifiedNotice = "Nomor terverifikasi ✓";
    static constexpr auto launchFailedText = "WhatsApp tidak bisa dibuka. Pastikan WhatsApp terpasang di HP ini.";

    explicit WaVerifyScreenState(QObject *parent = nullptr);

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    const WaVerifyInfo &info() const { return m_info; }
    QVariant infoValue() const { return QVariant::fromValue(m_info); }
    void setInfo(const QVariant &info);
    bool resumed() const { return m_resumed; }
    void setResumed(bool resumed);

    View view() const;
    bool waiting() const { return m_waiting; }
    bool offline() const { return m_offline; }
    /// More than 120 seconds since polling first started, as of the last change.
    bool longWait() const { return m_longWait; }
    bool polling() const { return m_pollTimer.isActive(); }

    QString senderNote() const;
    QString waitingNote() const;
    QString messagePreview() const { return messagePreviewOf(m_info.messageText.value_or(QString())); }
    QString endTitle() const;
    QString endText() const;
    QString endButton() const;

    /// Both send buttons: opens the WhatsApp link; the first success starts
    /// the wait.
    Q_INVOKABLE void sendWhatsApp();
    /// "Ganti nomor" and the back action: leaves the page.
    Q_INVOKABLE void changeNumber();
    /// The end view's button: "Ulangi" leaves the page, "Daftar" replaces it
    /// by the registration with the number filled in.
    Q_INVOKABLE void endAction();

    /// The awaitable forms of the actions above.
    QCoro::Task<> openWhatsApp();
    /// One status poll; returns at once while another runs.
    QCoro::Task<> check();
    /// The app came back to the foreground.
    void applicationResumed();

    /// The system number as shown: "62" followed by eleven digits becomes
    /// 0xxx-xxxx-xxxx; a number without the prefix stays as it is.
    static QString displaySystemNumber(const QString &systemNumber);
    /// The message without WhatsApp's bold markers.
    static QString messagePreviewOf(const QString &messageText);
    /// True for the links this page may hand to the system: https links to
    /// WhatsApp's click-to-chat or API host, and "whatsapp:" links.
    static bool isWhatsAppLink(const QString &link);

    /// The poll's rhythm (tests); zero or less restores 3 seconds.
    static void setPollIntervalForTesting(int milliseconds);

    void componentComplete() override;

Q_SIGNALS:
    void inputChanged();
    void viewChanged();

private:
    void startPolling();
    void stopPolling();
    void goCreatePassword();
    void setEnd(View end);
    void setOffline(bool offline);
    /// Re-reads the clock for the long-wait hint.
    void refreshLongWait();

    WaVerifyApi m_api;
    QString m_phone;
    WaVerifyInfo m_info;
    bool m_resumed = false;
    bool m_waiting = false;
    bool m_offline = false;
    bool m_checking = false;
    bool m_longWait = false;
    std::optional<View> m_end;
    std::optional<QDateTime> m_pollStartedAt;
    QTimer m_pollTimer;
    ForegroundWatcher m_foreground;
};
