#pragma once

#include "core/utils/ScreenState.h"

#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The drawer's user, destinations and version line. Made with each drawer:
/// it reads the user once when shown (the last sign-in of this run, else
/// the stored session) and does not follow later changes; values that
/// arrive after the drawer closed are dropped.
class AppDrawerState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentRoute READ currentRoute WRITE setCurrentRoute NOTIFY currentRouteChanged)
    Q_PROPERTY(QString name READ name NOTIFY userChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY userChanged)
    Q_PROPERTY(QString role READ role NOTIFY userChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY userChanged)
    /// The picture to load, or an empty URL: only http and https addresses
    /// are loaded, so that a stored value can never point the image loader
    /// at a local file.
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY userChanged)
    /// `pictureUrl` as text, for the round avatar.
    Q_PROPERTY(QString pictureAddress READ pictureAddress NOTIFY userChanged)
    Q_PROPERTY(QVariantList destinations READ destinations NOTIFY destinationsChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
public:
    static inline const QString unknownName = QStringLiteral("Pengguna Talvero");
    static inline const QString unknownPhone = QStringLiteral("-");

    explicit AppDrawerState(QObject* parent = nullptr);

    /// The first characters of the first two words, in upper case; "OVL"
    /// for a name of blanks only. Runs of blanks count as one.
    static QString initialsOf(const QString& name);
    /// `picture` as an address to load when it is an http or https URL
    /// with a host; otherwise empty.
    static QUrl safePictureUrl(const std::optional<QString>& picture);
    /// "Orvelia v<version> (<build>)"; "Orvelia" while nothing is known.
    static QString versionTextOf(const QString& version, const QString& buildNumber);

    QString currentRoute() const { return m_currentRoute; }
    void setCurrentRoute(const QString& route);
    QString name() const { return m_name; }
    QString phone() const { return m_phone; }
    QString role() const { return m_role; }
    std::optional<QString> profilePicture() const { return m_profilePicture; }
    QString initials() const { return initialsOf(m_name); }
    QUrl pictureUrl() const { return safePictureUrl(m_profilePicture); }
    QString pictureAddress() const { return pictureUrl().toString(); }
    QVariantList destinations() const;
    QString versionText() const { return m_versionText; }

    /// A destination entry was chosen: its page in place of the current one
    /// unless it is the current one. True when the page changed.
    Q_INVOKABLE bool choose(const QString& path);

Q_SIGNALS:
    void currentRouteChanged();
    void userChanged();
    void destinationsChanged();
    void versionTextChanged();

protected:
    QCoro::Task<> load() override;

private:
    void setUser(const QString& name, const QString& phone, const QString& role,
        const std::optional<QString>& picture);

    QString m_currentRoute;
    QString m_name;
    QString m_phone;
    QString m_role;
    std::optional<QString> m_profilePicture;
    QString m_versionText = QStringLiteral("Orvelia");
};
