#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// The state of the feedback form ("Tambah Kritik & Saran"): a title, a
/// description and up to five screenshots, sent as one new thread. The page
/// closes with true after a send, which makes the list load again.
class FeedbackFormScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QStringList screenshots READ screenshots NOTIFY screenshotsChanged)
    /// The screenshots as local file addresses, for the thumbnails.
    Q_PROPERTY(QList<QUrl> screenshotUrls READ screenshotUrls NOTIFY screenshotsChanged)
    /// Room for another screenshot: the "Tambah" tile shows.
    Q_PROPERTY(int room READ room NOTIFY screenshotsChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
public:
    static constexpr int maxScreenshots = 5;
    static constexpr int maxTitleLength = 150;
    static constexpr int maxDescriptionLength = 5000;
    static constexpr auto requiredText = "Judul dan penjelasan wajib diisi.";
    static constexpr auto tooManyText = "Maksimal 5 gambar.";
    static constexpr auto sentText = "Terima kasih! Kritik & saran Anda sudah terkirim.";

    explicit FeedbackFormScreenState(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    QStringList screenshots() const { return m_screenshots; }
    QList<QUrl> screenshotUrls() const;
    int room() const { return maxScreenshots - int(m_screenshots.size()); }
    bool sending() const { return m_sending; }

    /// The pictures the picker returned, in its order: as many as there is
    /// room for are attached; more than that shows "Maksimal 5 gambar.".
    Q_INVOKABLE void addScreenshots(const QStringList &paths);
    Q_INVOKABLE void removeScreenshot(int index);
    /// "Kirim": checks the texts, then sends the thread with the screenshots
    /// attached at this moment.
    Q_INVOKABLE void submit();

    /// The notice after a send with `failedUploads` screenshots refused.
    static QString sentNotice(int failedUploads);

Q_SIGNALS:
    void titleChanged();
    void descriptionChanged();
    void screenshotsChanged();
    void sendingChanged();
    /// The thread went out; the page closes with true.
    void sent();

private:
    QCoro::Task<> runSubmit(QString title, QString description, QStringList screenshots);
    void setSending(bool sending);

    QString m_title;
    QString m_description;
    QStringList m_screenshots;
    bool m_sending = false;
};
