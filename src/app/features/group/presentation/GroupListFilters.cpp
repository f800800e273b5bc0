/*
 * Decides which groups pass a set of list filters and describes the filters in force as chips that
 * can be removed one by one. GroupListFilters is a plain value: accepts() tests a group against
 * it, summaryChips() names what differs from the defaults, and clear() undoes one chip by its key.
 * GroupFilterDraft holds an editable copy, checks or parses incoming text and emits changed()
 * after each accepted edit.
 */
#include "GroupListFilters.h"

#include "GroupListItem.h"
#include "core/utils/IndonesianDates.h"

namespace MemberCountBucket {

// The ranges meet without gap or overlap: 9 is Small, 10 and 75 are Medium, 76 is Large.
bool contains(Value bucket, qint64 memberCount)
{
    switch (bucket) {
    case All:
        return true;
    case Small:
        return memberCount < 10;
    case Medium:
        return memberCount >= 10 && memberCount <= 75;
    case Large:
        return memberCount > 75;
    }
    // Reached only by a value outside the enum, which then filters nothing out.
    return true;
}

} // namespace MemberCountBucket

bool GroupListFilters::isDefault() const
{
    return activeCount() == 0;
}

// The two dates count as one filter: a range with both ends set adds 1 here, although
// summaryChips() shows a chip for each end.
int GroupListFilters::activeCount() const
{
    int count = 0;
    if (status != QLatin1String("all"))
        ++count;
    if (scope != QLatin1String("mine"))
        ++count;
    if (startFrom || startTo)
        ++count;
    if (memberBucket != MemberCountBucket::All)
        ++count;
    return count;
}

// All conditions must hold, and the first that fails ends the check. The scope is not tested here,
// so a caller has to apply it separately.
bool GroupListFilters::accepts(const QVariantMap &group, const QString &searchText) const
{
    // Letter case and outer spaces are ignored, and a match in either the name or the description
    // is enough. A blank search lets all groups through.
    const QString search = searchText.trimmed().toLower();
    if (!search.isEmpty()) {
        const QString name = GroupListItem::text(group, "name").toLower();
        const QString description = GroupListItem::text(group, "description").toLower();
        if (!name.contains(search) && !description.contains(search))
            return false;
    }

    const bool active = GroupListItem::flag(group, "is_active");
    // A status of "all" matches neither test, so the active flag then has no effect.
    if (status == QLatin1String("active") && !active)
        return false;
    if (status == QLatin1String("inactive") && active)
        return false;

    if (startFrom || startTo) {
        const std::optional<QDateTime> start = GroupListItem::startMoment(group);
        // Once either date is set, a group without a readable start cannot be placed in the range
        // and is left out.
        if (!start)
            return false;
        // A group that starts exactly at midnight of the first day still passes.
        if (startFrom && *start < startFrom->startOfDay())
            return false;
        if (startTo && *start > startTo->startOfDay())
            return false;
    }

    return MemberCountBucket::contains(memberBucket, GroupListItem::count(group, "member_count"));
}

// The keys given here are the ones clear() understands, so both must change together. With
// showScope false the scope chip is left out even when the scope is "all".
QVariantList GroupListFilters::summaryChips(bool showScope) const
{
    QVariantList chips;
    const auto add = [&chips](const QString &key, const QString &label) {
        chips.append(QVariantMap { { QStringLiteral("key"), key }, { QStringLiteral("label"), label } });
    };
    if (showScope && scope == QLatin1String("all"))
        add(QStringLiteral("scope"), QStringLiteral("Semua Grup"));
    if (status == QLatin1String("active"))
        add(QStringLiteral("status"), QStringLiteral("Aktif"));
    else if (status == QLatin1String("inactive"))
        add(QStringLiteral("status"), QStringLiteral("Tidak Aktif"));
    switch (memberBucket) {
    case MemberCountBucket::Small:
        add(QStringLiteral("members"), QStringLiteral("< 10 anggota"));
        break;
    case MemberCountBucket::Medium:
        add(QStringLiteral("members"), QStringLiteral("10\u201375 anggota"));
        break;
    case MemberCountBucket::Large:
        add(QStringLiteral("members"), QStringLiteral("> 75 anggota"));
        break;
    case MemberCountBucket::All:
        break;
    }
    if (startFrom)
        add(QStringLiteral("from"), QStringLiteral("Dari ") + formatShortDate(*startFrom));
    if (startTo)
        add(QStringLiteral("to"), QStringLiteral("Sampai ") + formatShortDate(*startTo));
    return chips;
}

// Puts a single filter back to its default; each end of the date range is cleared separately. An
// unknown key changes nothing.
void GroupListFilters::clear(const QString &chipKey)
{
    if (chipKey == QLatin1String("scope"))
        scope = QStringLiteral("mine");
    else if (chipKey == QLatin1String("status"))
        status = QStringLiteral("all");
    else if (chipKey == QLatin1String("members"))
        memberBucket = MemberCountBucket::All;
    else if (chipKey == QLatin1String("from"))
        startFrom.reset();
    else if (chipKey == QLatin1String("to"))
        startTo.reset();
}

GroupFilterDraft::GroupFilterDraft(QObject *parent)
    : QObject(parent)
{
}

// Replaces the whole draft and signals once, even when the new filters equal the old ones.
void GroupFilterDraft::setFilters(const GroupListFilters &filters)
{
    m_filters = filters;
    Q_EMIT changed();
}

void GroupFilterDraft::setStatus(const QString &status)
{
    // Unknown text is ignored without a signal, so the draft only takes on values that accepts()
    // can interpret.
    if (status != QLatin1String("all") && status != QLatin1String("active") && status != QLatin1String("inactive"))
        return;
    m_filters.status = status;
    Q_EMIT changed();
}

void GroupFilterDraft::setScope(const QString &scope)
{
    if (scope != QLatin1String("mine") && scope != QLatin1String("all"))
        return;
    m_filters.scope = scope;
    Q_EMIT changed();
}

namespace {

// Text that is not a valid ISO date gives no date, so passing such text to a setter removes that
// end of the range.
std::optional<QDate> dateOf(const QString &isoDate)
{
    const QDate date = QDate::fromString(isoDate, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString isoOf(const std::optional<QDate> &date)
{
    return date ? date->toString(Qt::ISODate) : QString();
}

} // namespace

QString GroupFilterDraft::startFrom() const
{
    return isoOf(m_filters.startFrom);
}

void GroupFilterDraft::setStartFrom(const QString &isoDate)
{
    m_filters.startFrom = dateOf(isoDate);
    Q_EMIT changed();
}

QString GroupFilterDraft::startTo() const
{
    return isoOf(m_filters.startTo);
}

void GroupFilterDraft::setStartTo(const QString &isoDate)
{
    m_filters.startTo = dateOf(isoDate);
    Q_EMIT changed();
}

void GroupFilterDraft::setMemberBucket(MemberCountBucket::Value bucket)
{
    m_filters.memberBucket = bucket;
    Q_EMIT changed();
}

// The readable form for display; startFrom() gives the ISO form that setStartFrom() can parse
// again.
QString GroupFilterDraft::startFromText() const
{
    return m_filters.startFrom ? formatIndonesianDate(*m_filters.startFrom) : QString();
}

QString GroupFilterDraft::startToText() const
{
    return m_filters.startTo ? formatIndonesianDate(*m_filters.startTo) : QString();
}

// Goes through setFilters(), so changed() is emitted once for all fields together.
void GroupFilterDraft::reset()
{
    setFilters(GroupListFilters());
}
