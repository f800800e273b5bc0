#pragma once

#include "DemoUser.h"

#include <QByteArray>
#include <QDateTime>
#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

/// The feedback threads of the stand-in service: each user's threads with
/// their screenshots and the chat between the sender and the admins, and
/// the uploaded pictures themselves (kept in memory, served back by name).
class DemoFeedback
{
public:
    struct Message
    {
        int userId = 0;
        QString content;
        QString imageName; // empty: no picture
        QDateTime createdAt;
    };

    struct Thread
    {
        int id = 0;
        int userId = 0;
        QString title;
        QString description;
        bool closed = false;
        QDateTime createdAt;
        QDateTime lastActivityAt;
        QStringList imageNames;
        QList<Message> messages;
    };

    /// Finds a user by id (the accounts live in the store).
    using UserLookup = std::function<std::optional<DemoUser>(int id)>;

    static constexpr int maxImagesPerThread = 5;
    /// Larger uploads are refused with 413.
    static constexpr qsizetype maxImageBytes = qsizetype(2) * 1024 * 1024;

    /// The demo threads, dated back from `now`, with generated pictures.
    void seed(const QDateTime &now);

    QList<Thread> threads() const { return m_threads; }
    Thread *thread(int id);
    Thread &add(int userId, const QString &title, const QString &description, const QDateTime &now);

    /// Keeps a picture and returns the name it is served under.
    QString storeImage(const QByteArray &bytes, const QString &extension);
    std::optional<QByteArray> image(const QString &name) const;
    /// Keeps a made-up screenshot in `accent` (drawn when it is first asked
    /// for, not at every start) and returns the name it is served under.
    QString storeDemoPicture(const QColor &accent);

    /// Whether an administrator (admin or developer) posted in the thread.
    static bool hasAdminReply(const Thread &thread, const UserLookup &users);
    /// The thread as `viewer` sees it; `imageBase` is the absolute address
    /// that picture names are appended to.
    static QJsonObject toJson(const Thread &thread, const DemoUser &viewer, const UserLookup &users,
                              const QString &imageBase, bool withDetail);
    static bool isAdmin(const DemoUser &user);

private:
    QList<Thread> m_threads;
    QHash<QString, QByteArray> m_images;
    /// Names of the made-up screenshots not yet drawn, with their accents.
    QHash<QString, QColor> m_demoPictures;
    int m_nextId = 1;
};
