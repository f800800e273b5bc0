/*
 * Loads one group from the service, turns its record into the lists, texts and rights the settings
 * page shows, and sends the user's changes back. fetchGroup fills m_record, m_people and the
 * editable fields together, and the getters compute from them on demand. Changes of record, fields
 * or configuration each also raise permissionsChanged, because the rights depend on all three.
 * Saving, changing the invite policy and leaving share one pattern: a plain method checks the
 * rights and the busy flag, then a coroutine builds the path, raises the flag, sends and reads the
 * reply. An accepted save or policy change loads the group again, while an accepted departure goes
 * to finishLeaving. The group id has to be set before componentComplete, since setting it does not
 * load anything.
 */
#include "GroupSettingsScreenState.h"

#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/utils/IndonesianDates.h"
#include "core/utils/JsonText.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/SnackBarHost.h"
#include "features/group/data/GroupActionReply.h"
#include "features/group/data/GroupDetailInfo.h"
#include "features/group/presentation/GroupListScreenState.h"
#include "features/system_parameter/data/SystemParameterApi.h"

#include <QJsonValue>
#include <QPointer>
#include <QUrlQuery>

namespace {

const QString activeKey = QStringLiteral("anggota");

// Reads the same Clock that askStartDate uses, so the rule that locks a started plan and the
// picker's range agree on the current day.
QDate today()
{
    return Clock::now().date();
}

// An invalid QVariant keeps "no text in the record" apart from an empty text, which a plain
// QString could not do.
QVariant optionalText(const QJsonValue &value)
{
    const std::optional<QString> text = jsonText(value);
    return text ? QVariant(*text) : QVariant();
}

// The empty fallback matters for the number fields: fieldNumber reads empty text as no number and
// numberOrNull sends it as null, so an absent limit is still absent after a load and a save.
QString fieldText(const QJsonObject &record, QLatin1String key)
{
    return jsonTextOr(record.value(key), QString());
}

/// A number field's text as an integer: nothing when empty, no integer
/// otherwise marked by `ok` false.
std::optional<qint64> fieldNumber(const QString &text, bool *ok)
{
    const QString trimmed = text.trimmed();
    *ok = true;
    // `ok` stays true here: an empty or blank field is a valid answer, not a typing error.
    if (trimmed.isEmpty())
        return std::nullopt;
    // Text such as "12a" or a number too large for 64 bits sets `ok` to false and yields 0, so
    // callers must test `ok` before they use the value.
    const qint64 value = trimmed.toLongLong(ok);
    return value;
}

// A cleared field goes out as an explicit null; the key is not dropped from the body.
QJsonValue numberOrNull(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

/// "Bearer <stored token>" for the service.
QCoro::Task<HttpHeaders> bearerHeaders()
{
    auto reading = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await reading;
    HttpHeaders headers;
    // Without a stored token the header is still set, with nothing after "Bearer ", and it is left
    // to the service to refuse the request.
    headers.set("Authorization", "Bearer " + token.value_or(QString()).toUtf8());
    co_return headers;
}

enum class Tone { Plain, Success, Error };

/// A message over the page's bottom edge, in the success or error colour
/// or the snack bar's own.
void showFloating(const QString &text, Tone tone)
{
    AppScope *scope = AppScope::current();
    // Without a scope or a snack bar host on screen the message is dropped silently, so nothing
    // may depend on the user having seen it.
    if (!scope || !scope->get<SnackBarHost>()->hasCurrentState())
        return;
    SnackBarHost::Message message;
    message.text = text;
    message.floating = true;
    if (tone == Tone::Success) {
        message.backgroundColor = scope->get<AppTheme>()->successColor();
        message.textColor = QColor(Qt::white);
    } else if (tone == Tone::Error) {
        // Only the background changes for an error; the text keeps the message's default colour,
        // unlike the success case, which sets both.
        message.backgroundColor = scope->get<AppTheme>()->colors().error;
    }
    scope->get<SnackBarHost>()->show(message);
}

/// The service's failure text without the "Exception: " that some
/// failures carry in front.
QString withoutExceptionPrefix(QString text)
{
    // QString::remove takes out every occurrence, not just a leading one: "Exception: A Exception:
    // B" becomes "A B".
    return text.remove(QStringLiteral("Exception: "));
}

} // namespace

// Works from its arguments alone, with `today` passed in, so the result does not depend on the
// clock. The start date can be edited while it is unset or lies after today: if today is 10 March,
// a start on 11 March can still be moved, one on 10 March cannot.
GroupSettingsPermissions GroupSettingsPermissions::evaluate(const std::optional<QJsonObject> &record, bool previewOnly,
                                                            const std::optional<QDate> &chosenStart,
                                                            const QDate &today)
{
    // Before the first successful load there is no record: the user is no
    // owner, holds no managing role, and the group is not read-only.
    const QJsonObject group = record.value_or(QJsonObject());
    const bool owner = GroupDetailInfo::flag(group, QLatin1String("is_owner"));
    // Every right below includes this condition, so a preview or a read-only group switches off
    // all of them, leaving included.
    const bool open = !previewOnly && !GroupDetailInfo::isReadOnly(group);

    GroupSettingsPermissions permissions;
    permissions.editName = open && owner;
    // An owner needs no managing role here, while a manager who is not the owner gets the settings
    // but not the name.
    permissions.editSettings = open && (owner || GroupDetailInfo::hasManagerRole(group));
    // A plan that has started keeps its start date.
    permissions.editStartDate = permissions.editSettings && (!chosenStart || *chosenStart > today);
    permissions.changeInvitePolicy = open && GroupDetailInfo::flag(group, QLatin1String("can_change_invite_policy"));
    permissions.invite = open && GroupDetailInfo::flag(group, QLatin1String("can_invite"));
    permissions.leave = open && !owner;
    return permissions;
}

GroupStartDateRange GroupStartDateRange::evaluate(const QDateTime &now, int minDays,
                                                  const std::optional<QDate> &chosen)
{
    // The same range as for a new group.
    const auto [first, last] = GroupListScreenState::createDateRange(now, minDays);
    GroupStartDateRange range;
    range.first = first;
    range.last = last;
    // Only the lower end is applied. If the range starts on 12 May, a chosen 10 May is shown as 12
    // May and a chosen 20 May stays; without a choice the first day is shown.
    range.shown = chosen && *chosen >= first ? *chosen : first;
    return range;
}

// The first failed check wins and returns with `refusal` set and no body filled in, so callers
// must test `refusal` before they send `body`. Name and description are trimmed but not otherwise
// checked.
GroupSettingsUpdate GroupSettingsUpdate::check(const QString &name, const QString &description,
                                               const std::optional<QDate> &start, const QString &maxMember,
                                               const QString &joinWindow)
{
    GroupSettingsUpdate update;
    if (!start || !start->isValid()) {
        update.refusal = QString::fromUtf8(startMissingText);
        return update;
    }
    bool ok = false;
    const std::optional<qint64> max = fieldNumber(maxMember, &ok);
    // Zero is refused here but accepted for the join window below; an empty field passes both
    // checks and is sent as null.
    if (!ok || (max && *max < 1)) {
        update.refusal = QString::fromUtf8(maxMemberText);
        return update;
    }
    const std::optional<qint64> window = fieldNumber(joinWindow, &ok);
    // `ok` has to be tested as well as the range: "abc" parses to 0, which the range check alone
    // would accept as a window of zero days.
    if (!ok || (window && *window < 0)) {
        update.refusal = QString::fromUtf8(joinWindowText);
        return update;
    }
    // The date is put together from padded numbers, so 5 March 2025 becomes "2025-03-05" whatever
    // the user's locale.
    update.body = JsonBody {
        { QStringLiteral("name"), name.trimmed() },
        { QStringLiteral("description"), description.trimmed() },
        { QStringLiteral("start_date"), QStringLiteral("%1-%2-%3")
                                                .arg(start->year())
                                                .arg(start->month(), 2, 10, QLatin1Char('0'))
                                                .arg(start->day(), 2, 10, QLatin1Char('0')) },
        { QStringLiteral("max_member"), numberOrNull(max) },
        { QStringLiteral("member_join_window_days"), numberOrNull(window) },
    };
    return update;
}

// Rights over one person combine that person's status with flags from the group or from the
// person's own entry. A preview returns the untouched defaults. Whether the group is read-only is
// not tested here, so in such a group the result rests on the flags the service sent.
GroupMemberPermissions GroupMemberPermissions::evaluate(const std::optional<QJsonObject> &record,
                                                        const QJsonObject &person, bool previewOnly)
{
    const QJsonObject group = record.value_or(QJsonObject());
    const QString status = GroupMemberItem::status(person);
    GroupMemberPermissions permissions;
    if (previewOnly)
        return permissions;
    // Beyond the group's flag, two checks on the person protect the owner's role: being the
    // group's creator, and holding a role whose source is "owner". Either one is enough to block
    // the change.
    permissions.changeRole = status == QLatin1String("active")
            && GroupDetailInfo::flag(group, QLatin1String("can_manage_roles"))
            && !GroupDetailInfo::isCreator(group, person)
            && GroupMemberItem::roleSource(person) != QLatin1String("owner");
    // This flag belongs to the person, so it can differ from row to row, whereas can_manage_roles
    // and can_unblock are read from the group and hold for the whole list.
    permissions.moderate = status == QLatin1String("active")
            && GroupDetailInfo::flag(person, QLatin1String("can_moderate"));
    permissions.unblock = status == QLatin1String("blocked")
            && GroupDetailInfo::flag(group, QLatin1String("can_unblock"));
    return permissions;
}

GroupSettingsScreenState::GroupSettingsScreenState(QObject *parent)
    : ScreenState(parent)
    , m_expanded { { QStringLiteral("nama"), true },
                   { QStringLiteral("settings"), false },
                   { activeKey, true },
                   { QStringLiteral("invited"), false } }
    , m_client(ScreenHttpClient())
    , m_memberActions(new GroupMemberActions(this))
{
    // The member actions send their own requests and hold no lists, so a reload is what brings an
    // accepted change into the rows.
    connect(m_memberActions, &GroupMemberActions::changed, this, &GroupSettingsScreenState::loadGroupSettings);
    // Every change of the record, the fields or the configuration may
    // change what the user is allowed to do.
    connect(this, &GroupSettingsScreenState::recordChanged, this, &GroupSettingsScreenState::permissionsChanged);
    connect(this, &GroupSettingsScreenState::fieldsChanged, this, &GroupSettingsScreenState::permissionsChanged);
    connect(this, &GroupSettingsScreenState::configChanged, this, &GroupSettingsScreenState::permissionsChanged);
    // Loading is on from construction, so the page does not look idle and empty before
    // componentComplete starts the first request.
    setLoading(true);
}

// The member actions keep their own copy of the id, so both must change together or their calls
// would go to the previous group. The new id is used from the next load on.
void GroupSettingsScreenState::setGroupId(const QString &groupId)
{
    if (groupId == m_groupId)
        return;
    m_groupId = groupId;
    m_memberActions->setGroupId(groupId);
    Q_EMIT configChanged();
}

void GroupSettingsScreenState::setPreviewOnly(bool previewOnly)
{
    if (previewOnly == m_previewOnly)
        return;
    m_previewOnly = previewOnly;
    Q_EMIT configChanged();
}

void GroupSettingsScreenState::setStandalone(bool standalone)
{
    if (standalone == m_standalone)
        return;
    m_standalone = standalone;
    Q_EMIT configChanged();
}

// fetchGroup reads the code when it builds its query, so a code set later takes effect at the next
// load.
void GroupSettingsScreenState::setJoinCode(const QString &joinCode)
{
    if (joinCode == m_joinCode)
        return;
    m_joinCode = joinCode;
    Q_EMIT configChanged();
}

void GroupSettingsScreenState::setHasLeftHandler(bool hasLeftHandler)
{
    if (hasLeftHandler == m_hasLeftHandler)
        return;
    m_hasLeftHandler = hasLeftHandler;
    Q_EMIT configChanged();
}

// Uses the loaded name, not m_nameText, so the title does not follow unsaved typing. The fallback
// covers both the time before the first load and a record without a name.
QString GroupSettingsScreenState::title() const
{
    if (!m_record)
        return QStringLiteral("Pengaturan Grup");
    return jsonTextOr(m_record->value(QLatin1String("name")), QStringLiteral("Pengaturan Grup"));
}

void GroupSettingsScreenState::openJoinCodeShare()
{
    const QString name = m_record ? jsonTextOr(m_record->value(QLatin1String("name")), QStringLiteral("Grup OVL"))
                                  : QStringLiteral("Grup OVL");
    const QUrl page = AppNavigator::pageUrl(QStringLiteral("features/group/presentation/invitations/JoinCodeShareScreen.qml"));
    AppScope::current()->get<AppNavigator>()->push(page, { { QStringLiteral("groupId"), m_groupId },
                                                           { QStringLiteral("groupName"), name } });
}

QString GroupSettingsScreenState::dayLabel() const
{
    // The stored start date, not one the user has just picked.
    const std::optional<QDate> start = m_record ? GroupDetailInfo::startDate(*m_record) : std::nullopt;
    if (!start)
        return {};
    // groupDayNumber may give no number for today, and the label is then empty, just as it is
    // without a start date.
    const std::optional<int> day = groupDayNumber(*start, today());
    return day ? QStringLiteral("Hari ke-%1").arg(*day) : QString();
}

bool GroupSettingsScreenState::readOnly() const
{
    return m_record && GroupDetailInfo::isReadOnly(*m_record);
}

QString GroupSettingsScreenState::readOnlyNotice() const
{
    if (!readOnly())
        return {};
    // readOnly() is true only when a record exists, which is why m_record can be dereferenced here
    // without another test. Having left takes precedence over the archive text when both apply.
    if (GroupDetailInfo::flag(*m_record, QLatin1String("has_left")))
        return QStringLiteral("Anda sudah keluar dari grup ini. Pengaturan hanya bisa dilihat.");
    return QStringLiteral("Grup ini sudah ditutup (arsip) setelah ")
            + jsonTextOr(m_record->value(QLatin1String("closes_on")), QStringLiteral("-"))
            + QStringLiteral(". Semua pengaturan hanya bisa dilihat dan tidak bisa diubah.");
}

QString GroupSettingsScreenState::invitePolicy() const
{
    return GroupDetailInfo::invitePolicy(m_record.value_or(QJsonObject()));
}

// The early return keeps a text field bound in both directions from setting off another round of
// signals when it writes the same text back. The four text setters and the start date share
// fieldsChanged, so one edit makes QML read all of them again.
void GroupSettingsScreenState::setNameText(const QString &text)
{
    if (text == m_nameText)
        return;
    m_nameText = text;
    Q_EMIT fieldsChanged();
}

void GroupSettingsScreenState::setDescriptionText(const QString &text)
{
    if (text == m_descriptionText)
        return;
    m_descriptionText = text;
    Q_EMIT fieldsChanged();
}

void GroupSettingsScreenState::setMaxMemberText(const QString &text)
{
    if (text == m_maxMemberText)
        return;
    m_maxMemberText = text;
    Q_EMIT fieldsChanged();
}

void GroupSettingsScreenState::setJoinWindowText(const QString &text)
{
    if (text == m_joinWindowText)
        return;
    m_joinWindowText = text;
    Q_EMIT fieldsChanged();
}

// An ISO date such as "2025-03-05", the same form pickStartDate reads, or empty while no date is
// set.
QString GroupSettingsScreenState::startDate() const
{
    return m_startDate ? m_startDate->toString(Qt::ISODate) : QString();
}

// Passes m_startDate, which holds a picked date before it is saved, so the rule for the start date
// judges the pick and not the stored value.
GroupSettingsPermissions GroupSettingsScreenState::permissions() const
{
    return GroupSettingsPermissions::evaluate(m_record, m_previewOnly, m_startDate, today());
}

// Builds the maps that QML hands back to GroupMemberActions when a person is tapped, so the key
// names are a contract with that class. The rights are worked out again for each person on every
// call, from the current record and preview setting. `isLast` marks the end of this list only:
// with three people it is true at index 2.
QVariantList GroupSettingsScreenState::rows(const QList<QJsonObject> &people, bool creatorMarks, bool pending) const
{
    QVariantList list;
    for (qsizetype i = 0; i < people.size(); ++i) {
        const QJsonObject &person = people.at(i);
        const GroupMemberPermissions allowed = GroupMemberPermissions::evaluate(m_record, person, m_previewOnly);
        const bool creator = creatorMarks && m_record && GroupDetailInfo::isCreator(*m_record, person);
        list.append(QVariantMap {
                { QStringLiteral("userId"), GroupMemberItem::userId(person).value_or(QString()) },
                { QStringLiteral("name"), GroupMemberItem::shownName(person) },
                { QStringLiteral("picture"), GroupMemberItem::picture(person) },
                { QStringLiteral("initials"), GroupMemberItem::initials(person) },
                { QStringLiteral("isModerator"), GroupMemberItem::isModerator(person) },
                { QStringLiteral("isCreator"), creator },
                { QStringLiteral("isPending"), pending },
                { QStringLiteral("isLast"), i == people.size() - 1 },
                { QStringLiteral("canChangeRole"), allowed.changeRole },
                { QStringLiteral("canModerate"), allowed.moderate },
                { QStringLiteral("canUnblock"), allowed.unblock },
                { QStringLiteral("role"), GroupMemberItem::role(person) },
                { QStringLiteral("roleSource"), GroupMemberItem::roleSource(person) },
                { QStringLiteral("status"), GroupMemberItem::status(person) },
                { QStringLiteral("inviterLabel"), GroupMemberItem::inviterLabel(person) },
                // As the record has them; null when absent.
                { QStringLiteral("givenName"), optionalText(person.value(QLatin1String("name"))) },
                { QStringLiteral("givenPicture"), optionalText(person.value(QLatin1String("profile_picture"))) },
        });
    }
    return list;
}

QVariantList GroupSettingsScreenState::activeMembers() const
{
    return rows(m_people.active, true, false);
}

QVariantList GroupSettingsScreenState::pendingMembers() const
{
    return rows(m_people.pending, false, true);
}

QVariantList GroupSettingsScreenState::exitedMembers() const
{
    return rows(m_people.exited, false, false);
}

QVariantList GroupSettingsScreenState::blockedMembers() const
{
    return rows(m_people.blocked, false, false);
}

QString GroupSettingsScreenState::activeTitle() const
{
    return QStringLiteral("Anggota (%1)").arg(m_people.active.size());
}

QString GroupSettingsScreenState::exitedTitle() const
{
    return QStringLiteral("Anggota Keluar (%1)").arg(m_people.exited.size());
}

QString GroupSettingsScreenState::blockedTitle() const
{
    return QStringLiteral("Anggota Diblokir (%1)").arg(m_people.blocked.size());
}

QString GroupSettingsScreenState::pendingTitle() const
{
    return QStringLiteral("Calon Member (%1)").arg(m_people.pending.size());
}

QVariantMap GroupSettingsScreenState::expandedSections() const
{
    QVariantMap map;
    for (auto it = m_expanded.cbegin(); it != m_expanded.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

bool GroupSettingsScreenState::isExpanded(const QString &key) const
{
    return m_expanded.value(key, false);
}

void GroupSettingsScreenState::toggleSection(const QString &key)
{
    // A key that is not in the map counts as closed, so its first toggle adds it as open.
    m_expanded.insert(key, !isExpanded(key));
    Q_EMIT expandedSectionsChanged();
}

// The fuzzy comparison ignores differences at rounding level, so they do not set off another
// layout pass.
void GroupSettingsScreenState::setLayoutWidth(qreal width)
{
    if (qFuzzyCompare(width, m_layoutWidth))
        return;
    m_layoutWidth = width;
    Q_EMIT layoutChanged();
}

// QML calls this after the initial property values are set, so the group id and join code are in
// place when the first request is built.
void GroupSettingsScreenState::componentComplete()
{
    loadGroupSettings();
}

// The returned task is dropped on purpose: a QCoro task starts running at once and carries on
// without its handle.
void GroupSettingsScreenState::loadGroupSettings()
{
    fetchGroup();
}

// A host that handles leaving gets the signal and decides what follows; otherwise the navigator
// goes back to its first page, provided it has a state to act on.
void GroupSettingsScreenState::finishLeaving()
{
    if (m_hasLeftHandler) {
        Q_EMIT leftGroup();
        return;
    }
    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    if (navigator->hasCurrentState())
        navigator->popToFirst();
}

// Token first, then the request, then the record is replaced in one go. The error exits come
// before any member data is assigned, so a failed reload leaves the previously loaded group and
// any typed text on the page.
QCoro::Task<> GroupSettingsScreenState::fetchGroup()
{
    // The page can be destroyed during a co_await, so `self` is tested after a wait before any
    // member is touched. `fail` captures plain `this` and must follow the same rule.
    QPointer<GroupSettingsScreenState> self(this);
    setLoading(true);
    const auto fail = [this](const QString &text) {
        ScreenMessages::error(QStringLiteral("Error: ") + text);
        setLoading(false);
    };
    QString path;
    // An id that cannot be encoded as a path segment throws, and is reported as an ordinary load
    // failure without a request being sent.
    try {
        path = QStringLiteral("/groups/") + PathSegment::encode(m_groupId);
    } catch (const InvalidPathSegment &) {
        fail(QStringLiteral("Exception: ") + QString::fromUtf8(loadFailureText));
        co_return;
    }
    auto readingToken = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;

    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + token.value_or(QString()).toUtf8());
    QUrlQuery query;
    if (!m_joinCode.isEmpty())
        query.addQueryItem(QStringLiteral("join_code"), m_joinCode);
    // The copy lives in the coroutine's frame, so the pending request does not rely on m_client,
    // which goes away with the page.
    const HttpClient client = m_client;
    auto sending = client.get(path, query, headers);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;

    if (result.isError()) {
        fail(result.error().description());
        co_return;
    }
    const HttpReply &reply = result.reply();
    if (reply.status == 401) {
        // The app leaves this page for the sign-in; the spinner stays.
        const QString sentToken = token.value_or(QString());
        // Passes on the token this request was sent with, not whatever is stored by now. No member
        // is used after the wait, so `self` needs no further test.
        auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await expiring;
        co_return;
    }
    // A reply that is not an object, or has no "data", gives a value that fails isObject below, so
    // even a status of 200 is then treated as a failure.
    const QJsonValue data = reply.json.isObject() ? reply.json.toObject().value(QLatin1String("data")) : QJsonValue();
    if (reply.status != 200 || !data.isObject()) {
        fail(QStringLiteral("Exception: ") + QString::fromUtf8(loadFailureText));
        co_return;
    }

    const QJsonObject record = data.toObject();
    m_record = record;
    m_people = GroupMemberItem::split(GroupDetailInfo::people(record));
    // The service's values replace anything typed and not saved.
    m_nameText = fieldText(record, QLatin1String("name"));
    m_descriptionText = fieldText(record, QLatin1String("description"));
    m_maxMemberText = fieldText(record, QLatin1String("max_member"));
    m_joinWindowText = fieldText(record, QLatin1String("member_join_window_days"));
    // An absent or null start_date leaves m_startDate as it was, while a value that is not a
    // string clears it.
    const QJsonValue start = record.value(QLatin1String("start_date"));
    if (!start.isNull() && !start.isUndefined())
        m_startDate = start.isString() ? GroupDetailInfo::calendarDate(start.toString()) : std::nullopt;
    // Signals go out only after the record, the people and the fields are all assigned, so a
    // listener cannot see a new record beside old fields. Loading ends last, once the page has
    // been told of the new values.
    Q_EMIT recordChanged();
    Q_EMIT fieldsChanged();
    setLoading(false);
}

// The three busy flags are independent, so a running save does not block leaving, but they share
// busyChanged.
void GroupSettingsScreenState::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT busyChanged();
}

void GroupSettingsScreenState::setLeaving(bool leaving)
{
    if (leaving == m_leaving)
        return;
    m_leaving = leaving;
    Q_EMIT busyChanged();
}

void GroupSettingsScreenState::setChangingPolicy(bool changing)
{
    if (changing == m_changingPolicy)
        return;
    m_changingPolicy = changing;
    Q_EMIT busyChanged();
}

// The suffix is added after the encoding, so its slash stays a path separator. An empty optional
// means the id cannot be used, and callers show their failure text instead of sending.
std::optional<QString> GroupSettingsScreenState::groupPath(const QString &suffix) const
{
    try {
        return QStringLiteral("/groups/") + PathSegment::encode(m_groupId) + suffix;
    } catch (const InvalidPathSegment &) {
        return std::nullopt;
    }
}

// Changes only the field; the service learns of the date through saveSettings. Unreadable dates, a
// locked start date and the date already shown are ignored without a message.
void GroupSettingsScreenState::pickStartDate(const QString &isoDate)
{
    const QDate date = QDate::fromString(isoDate, Qt::ISODate);
    if (!date.isValid() || !canEditStartDate() || (m_startDate && *m_startDate == date))
        return;
    m_startDate = date;
    Q_EMIT fieldsChanged();
}

void GroupSettingsScreenState::openStartDatePicker()
{
    if (!canEditStartDate())
        return;
    askStartDate();
}

QCoro::Task<> GroupSettingsScreenState::askStartDate()
{
    QPointer<GroupSettingsScreenState> self(this);
    auto reading = SystemParameterApi::instance()->intValue();
    const int minDays = co_await reading;
    if (!self)
        co_return;
    // The clock and the chosen date are read after the wait for the parameter, so the range fits
    // the moment the picker opens.
    const GroupStartDateRange range = GroupStartDateRange::evaluate(Clock::now(), minDays, m_startDate);
    Q_EMIT startDatePickerRequested(range.first.toString(Qt::ISODate), range.last.toString(Qt::ISODate),
                                    range.shown.toString(Qt::ISODate));
}

void GroupSettingsScreenState::saveSettings()
{
    if (m_saving || !canEditSettings())
        return;
    sendSettings();
}

QCoro::Task<> GroupSettingsScreenState::sendSettings()
{
    QPointer<GroupSettingsScreenState> self(this);
    // The fields are read once, before any wait. Text typed while the request is running is not
    // sent, and the reload after a successful save replaces it.
    const GroupSettingsUpdate update =
            GroupSettingsUpdate::check(m_nameText, m_descriptionText, m_startDate, m_maxMemberText, m_joinWindowText);
    if (!update.refusal.isEmpty()) {
        ScreenMessages::error(update.refusal);
        co_return;
    }
    const std::optional<QString> path = groupPath(QStringLiteral("/update"));
    if (!path) {
        showFloating(QString::fromUtf8(saveFailureText), Tone::Error);
        co_return;
    }
    // Raised after the refusals, which therefore need no reset, and before the first wait, so a
    // second tap finds m_saving already true in saveSettings.
    setSaving(true);
    auto reading = bearerHeaders();
    const HttpHeaders headers = co_await reading;
    if (!self)
        co_return;
    const HttpClient client = m_client;
    auto sending = client.put(*path, update.body, headers);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;

    const GroupActionReply reply = GroupActionReply::read(result, QString::fromUtf8(saveFailureText));
    if (reply.unauthorized) {
        // bearerHeaders returns only the headers, so the token that was refused is taken back out
        // of them.
        const QString sentToken = SessionManager::bearerTokenOf(headers.value("Authorization"));
        auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await expiring;
        // Unlike the load, which keeps its spinner, this lowers the flag again, so a page that is
        // still there can save once more.
        if (self)
            setSaving(false);
        co_return;
    }
    setSaving(false);
    if (reply.succeeded) {
        showFloating(QString::fromUtf8(savedText), Tone::Success);
        loadGroupSettings();
        co_return;
    }
    // Without an answer the client's own words say what went wrong.
    const bool offline = result.isError() && (!reply.answered || reply.status >= 500);
    // A refusal such as 422 shows the reply's message. A result that is an error and has no answer
    // or a status of 500 or above shows the client's description instead.
    showFloating(withoutExceptionPrefix(offline ? result.error().description() : reply.message), Tone::Error);
}

void GroupSettingsScreenState::updateInvitePolicy(const QString &policy)
{
    if (policy != QLatin1String("moderators") && policy != QLatin1String("members"))
        return;
    // Compares with the policy of the loaded record, so choosing the current one sends nothing.
    if (policy == invitePolicy() || m_changingPolicy || !canChangeInvitePolicy())
        return;
    sendInvitePolicy(policy);
}

// `policy` is taken by value because the coroutine outlives the call: a reference could dangle
// after the first wait.
QCoro::Task<> GroupSettingsScreenState::sendInvitePolicy(QString policy)
{
    QPointer<GroupSettingsScreenState> self(this);
    const std::optional<QString> path = groupPath(QStringLiteral("/invite-policy"));
    if (!path) {
        showFloating(QString::fromUtf8(policyFailureText), Tone::Error);
        co_return;
    }
    setChangingPolicy(true);
    auto reading = bearerHeaders();
    const HttpHeaders headers = co_await reading;
    if (!self)
        co_return;
    const JsonBody body { { QStringLiteral("invite_policy"), policy } };
    const HttpClient client = m_client;
    auto sending = client.put(*path, body, headers);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;

    const GroupActionReply reply = GroupActionReply::read(result, QString::fromUtf8(policyFailureText));
    if (reply.unauthorized) {
        const QString sentToken = SessionManager::bearerTokenOf(headers.value("Authorization"));
        auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await expiring;
        if (self)
            setChangingPolicy(false);
        co_return;
    }
    setChangingPolicy(false);
    if (reply.succeeded) {
        ScreenMessages::success(reply.message);
        // The control shows the old policy until the reload brings the new one.
        loadGroupSettings();
        co_return;
    }
    // A 503 or no answer shows the fixed text and a 403 shows the reply's message; the client's
    // own description is not used here, unlike in sendSettings.
    const bool offline = !reply.answered || reply.status >= 500;
    ScreenMessages::error(offline ? QString::fromUtf8(policyFailureText) : reply.message);
}

void GroupSettingsScreenState::leaveGroup()
{
    if (m_leaving || !canLeave())
        return;
    sendLeave();
}

// Shows its messages in the plain style whatever the outcome.
QCoro::Task<> GroupSettingsScreenState::sendLeave()
{
    QPointer<GroupSettingsScreenState> self(this);
    const std::optional<QString> path = groupPath(QStringLiteral("/leave"));
    if (!path) {
        ScreenMessages::plain(QString::fromUtf8(leaveFailureText));
        co_return;
    }
    setLeaving(true);
    auto reading = bearerHeaders();
    const HttpHeaders headers = co_await reading;
    if (!self)
        co_return;
    const JsonBody noBody;
    const HttpClient client = m_client;
    auto sending = client.post(*path, noBody, headers);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;

    const GroupActionReply reply = GroupActionReply::read(result, QString::fromUtf8(leaveFailureText));
    if (reply.unauthorized) {
        const QString sentToken = SessionManager::bearerTokenOf(headers.value("Authorization"));
        auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await expiring;
        if (self)
            setLeaving(false);
        co_return;
    }
    if (reply.succeeded) {
        // The flag stays: the page is left or its host replaces it.
        ScreenMessages::plain(QString::fromUtf8(leftText));
        finishLeaving();
        co_return;
    }
    // Lowered only when leaving failed, so that the user can try again.
    setLeaving(false);
    // No answer or a status of 500 or above gets its own offline text, while leaveFailureText
    // serves as the fallback handed to GroupActionReply::read.
    const bool offline = !reply.answered || reply.status >= 500;
    ScreenMessages::plain(offline ? QString::fromUtf8(leaveOfflineText) : reply.message);
}

void GroupSettingsScreenState::openPicture(const QString &url)
{
    const QUrl picture(url);
    if (!picture.isValid() || (picture.scheme() != QLatin1String("http") && picture.scheme() != QLatin1String("https")))
        return;
    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    if (navigator->hasCurrentState())
        navigator->push(AppNavigator::pageUrl(QStringLiteral("core/widgets/PictureViewer.qml")),
                        { { QStringLiteral("source"), picture } });
}
