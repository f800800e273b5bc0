#pragma once

#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// How the app passes a text on to other people. The desktop has no share
/// sheet: the root shows the share dialog with the text, "Salin" (to the
/// clipboard) and "Kirim lewat WhatsApp" (WhatsApp's web address with the
/// text, opened by the desktop). App-wide holder; a test puts a subclass
/// in its place that keeps the texts instead of showing them.
class ShareService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(ShareService)
    /// The text of the open dialog; empty while none is open.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY textChanged)
public:
    static constexpr auto copiedNotice = "Teks disalin.";
    static constexpr auto cannotOpenWhatsAppNotice = "Tidak dapat membuka WhatsApp.";
    static constexpr auto urlLauncherChannel = "orvelia/url_launcher";

    explicit ShareService(QObject *parent);

    QString text() const { return m_text; }
    bool showing() const { return m_showing; }

    /// Shows `text` to be passed on and completes when the dialog has
    /// closed. A second share replaces a text still shown (the first
    /// completes then).
    virtual QCoro::Task<> share(QString text);
    /// Shares without waiting (QML and fire-and-forget callers).
    Q_INVOKABLE void shareText(const QString &text);

    /// "Salin": the text goes to the clipboard and the dialog closes.
    Q_INVOKABLE void copy();
    /// "Kirim lewat WhatsApp": opens WhatsApp with the text, then closes.
    Q_INVOKABLE void sendViaWhatsApp();
    /// The dialog was closed without either.
    Q_INVOKABLE void dismiss();

    /// https://wa.me/?text= with `text` encoded as the query's value.
    static QUrl whatsAppUrl(const QString &text);

Q_SIGNALS:
    void textChanged();
    /// The dialog is gone (after either action or a dismissal).
    void closed();

private:
    QCoro::Task<> launchWhatsApp(QString text);

    QString m_text;
    bool m_showing = false;
};
