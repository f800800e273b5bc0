#pragma once

#include "core/utils/ScreenState.h"
#include "features/feedback/data/FeedbackApi.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The state of one feedback thread's view: the thread with its screenshots
/// and chat, the composer (a text and at most one picture) for those the
/// service lets post ("can_chat"), and closing or reopening for admins.
///
/// Loading has no progress flag of its own: the view waits while neither a
/// thread nor a failure has come in, and a later load that fails keeps the
/// thread on screen without a word.
class FeedbackDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int feedbackId READ feedbackId WRITE setFeedbackId NOTIFY feedbackIdChanged)
    /// Set while the view stands beside the list; only then are changes
    /// reported through `changed`.
    Q_PROPERTY(bool embedded READ embedded WRITE setEmbedded NOTIFY embeddedChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY detailChanged)
    /// The failure of the first load, shown while no thread is.
    Q_PROPERTY(QString failureText READ failureText NOTIFY detailChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY detailChanged)
    Q_PROPERTY(QString title READ title NOTIFY detailChanged)
    /// The sender's name (admins only) and the sending time, joined by " • ".
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY detailChanged)
    Q_PROPERTY(QString description READ description NOTIFY detailChanged)
    Q_PROPERTY(bool closed READ closed NOTIFY detailChanged)
    Q_PROPERTY(bool showChat READ showChat NOTIFY detailChanged)
    Q_PROPERTY(bool canChat READ canChat NOTIFY detailChanged)
    Q_PROPERTY(QStringList imageUrls READ imageUrls NOTIFY detailChanged)
    /// The chat, newest first (the list is drawn from its bottom): maps of
    /// "name" (with " (Admin)" for admins), "isMe", "imageUrl", "content" and
    /// "time".
    Q_PROPERTY(QVariantList messages READ messages NOTIFY detailChanged)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY detailChanged)
    Q_PROPERTY(QString chatBarText READ chatBarText NOTIFY detailChanged)
    Q_PROPERTY(QString messageText READ messageText WRITE setMessageText NOTIFY messageTextChanged)
    Q_PROPERTY(QString attachmentPath READ attachmentPath WRITE setAttachmentPath NOTIFY attachmentPathChanged)
    Q_PROPERTY(QUrl attachmentUrl READ attachmentUrl NOTIFY attachmentPathChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool toggling READ toggling NOTIFY togglingChanged)
public:
    static constexpr auto closedNotice = "Kritik & saran ini sudah ditutup.";
    static constexpr auto closedChatText = "Kritik & saran ini sudah ditutup. Chat tidak bisa diisi lagi.";
    static constexpr auto waitingChatText = "Menunggu tanggapan admin.";
    static constexpr auto noMessagesText = "Belum ada pesan. Tanggapi kritik & saran ini.";

    explicit FeedbackDetailScreenState(QObject *parent = nullptr);

    int feedbackId() const { return m_feedbackId; }
    void setFeedbackId(int id);
    bool embedded() const { return m_embedded; }
    void setEmbedded(bool embedded);
    bool hasDetail() const { return m_detail.has_value(); }
    QString failureText() const { return m_detail ? QString() : m_failure; }
    bool isAdmin() const { return m_isAdmin; }
    QString title() const;
    QString infoLine() const;
    QString description() const;
    bool closed() const;
    bool showChat() const;
    bool canChat() const;
    QStringList imageUrls() const;
    QVariantList messages() const;
    int messageCount() const;
    QString chatBarText() const;
    QString messageText() const { return m_messageText; }
    void setMessageText(const QString &text);
    QString attachmentPath() const { return m_attachmentPath; }
    void setAttachmentPath(const QString &path);
    QUrl attachmentUrl() const { return m_attachmentPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_attachmentPath); }
    bool sending() const { return m_sending; }
    bool toggling() const { return m_toggling; }

    const std::optional<FeedbackItem> &detail() const { return m_detail; }

    /// Sends the composer's message: nothing without text (after trimming)
    /// and without a picture.
    Q_INVOKABLE void send();
    /// "Tutup" or "Buka": closes an open thread, reopens a closed one.
    Q_INVOKABLE void toggleClosed();
    /// Shows a picture full screen over the app.
    Q_INVOKABLE void openImage(const QString &url);

    void componentComplete() override;

Q_SIGNALS:
    void feedbackIdChanged();
    void embeddedChanged();

    void detailChanged();
    void messageTextChanged();
    void attachmentPathChanged();
    void sendingChanged();
    void togglingChanged();
    /// The thread changed while the view stands beside the list (the list
    /// hears of it through `FeedbackApi::threadChanged` as well, also when
    /// the view has closed by the time the change completes).
    void changed();

protected:
    QCoro::Task<> load() override;

private:
    QCoro::Task<> runSend();
    QCoro::Task<> runToggle();
    void setSending(bool sending);
    void setToggling(bool toggling);
    void reportChange();

    int m_feedbackId = 0;
    bool m_embedded = false;
    bool m_complete = false;
    std::optional<FeedbackItem> m_detail;
    QString m_failure;
    bool m_isAdmin = false;
    QString m_messageText;
    QString m_attachmentPath;
    bool m_sending = false;
    bool m_toggling = false;
};
