#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// How many members a group has, as the filter sheet offers it
/// (`MemberCountBucket.Small` in QML).
namespace MemberCountBucket {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    All,    ///< any count
    Small,  ///< below 10
    Medium, ///< 10 to 75, both included
    Large,  ///< above 75
};
Q_ENUM_NS(Value)

bool contains(Value bucket, qint64 memberCount);

} // namespace MemberCountBucket

/// The filters of the group list. Status: "all", "active", "inactive";
/// scope: "mine", "all" (which groups the service lists; the only filter the
/// service applies); start dates: inclusive bounds of a group's start;
/// the member-count bucket.
struct GroupListFilters
{
    QString status = QStringLiteral("all");
    QString scope = QStringLiteral("mine");
    std::optional<QDate> startFrom;
    std::optional<QDate> startTo;
    MemberCountBucket::Value memberBucket = MemberCountBucket::All;

    bool isDefault() const;
    /// Filters away from their default, 0 to 4 (both dates count as one).
    int activeCount() const;

    /// Whether an entry of the service's list stays visible under these
    /// filters and a search text: the search (trimmed, any case) must occur
    /// in the name or the description, then the status, the start date and
    /// the member count must pass. The scope plays no part here.
    bool accepts(const QVariantMap &group, const QString &searchText) const;

    /// The chips of the filters in force, in order: each a map of "key"
    /// ("scope", "status", "members", "from", "to") and "label". The scope
    /// chip only when `showScope`.
    QVariantList summaryChips(bool showScope) const;
    /// Sets the filter behind a chip back to its default.
    void clear(const QString &chipKey);

    bool operator==(const GroupListFilters &other) const = default;
};

/// The filter sheet's working copy: edited freely, applied only by
/// `GroupListScreenState::applyFilters`. Dates travel as "yyyy-MM-dd"
/// texts, empty while not set.
class GroupFilterDraft : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY changed)
    Q_PROPERTY(QString scope READ scope WRITE setScope NOTIFY changed)
    Q_PROPERTY(QString startFrom READ startFrom WRITE setStartFrom NOTIFY changed)
    Q_PROPERTY(QString startTo READ startTo WRITE setStartTo NOTIFY changed)
    Q_PROPERTY(MemberCountBucket::Value memberBucket READ memberBucket WRITE setMemberBucket NOTIFY changed)
    Q_PROPERTY(QString startFromText READ startFromText NOTIFY changed)
    Q_PROPERTY(QString startToText READ startToText NOTIFY changed)
public:
    explicit GroupFilterDraft(QObject *parent = nullptr);

    const GroupListFilters &filters() const { return m_filters; }
    void setFilters(const GroupListFilters &filters);

    QString status() const { return m_filters.status; }
    void setStatus(const QString &status);
    QString scope() const { return m_filters.scope; }
    void setScope(const QString &scope);
    QString startFrom() const;
    void setStartFrom(const QString &isoDate);
    QString startTo() const;
    void setStartTo(const QString &isoDate);
    MemberCountBucket::Value memberBucket() const { return m_filters.memberBucket; }
    void setMemberBucket(MemberCountBucket::Value bucket);
    QString startFromText() const;
    QString startToText() const;

    /// Every value back to its default (nothing is applied).
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();

private:
    GroupListFilters m_filters;
};
