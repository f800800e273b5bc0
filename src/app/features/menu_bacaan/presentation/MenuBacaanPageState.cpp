/*
 * Keeps the list of readings behind the menu page and turns it into card data, while changes are
 * shown first and stored afterwards. A move is applied locally, waits for the user's answer and is
 * then either posted or undone from a snapshot; an icon change is put in place at once and taken
 * back if storing fails. While loading or with a move unanswered, moves, icon picks and card menu
 * choices are refused, so indexes stay meaningful. Coroutines check after each request that the
 * page still exists before touching it.
 */
#include "MenuBacaanPageState.h"

#include "core/network/PathSegment.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "features/group/data/ReadingDayEmoji.h"
#include "features/menu_bacaan/data/MenuAdminRequest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <cmath>
#include <limits>

namespace {

const QString kEditPage = QStringLiteral("features/menu_bacaan/presentation/edit/UbahMenuBacaanPage.qml");
const QString kProloguePage = QStringLiteral("features/menu_bacaan/presentation/prologue/PrologBacaanPage.qml");
const QString kKataPengantarPage = QStringLiteral("features/menu_bacaan/presentation/kata_pengantar/KataPengantarPage.qml");
const QString kDisplayPage = QStringLiteral("features/menu_bacaan/presentation/display/PengaturanTampilanPage.qml");

/// What the service's reply said when it was not the list it should be.
const QString kBadListText = QStringLiteral("data dari server tidak dapat dibaca");

// Strict on purpose: the number 1 or the text "true" does not count, only a real boolean.
bool isTrue(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

/// A whole number that fits an int, as JSON numbers arrive (doubles, or
/// integers when they were written without a fraction).
std::optional<int> wholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        // Going through double gives one range check for all these types: 3.0 becomes 3, while
        // 3.5, NaN, infinity and 3000000000 give nothing.
        const double number = value.toDouble();
        if (number != std::trunc(number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    default:
        return std::nullopt;
    }
}

/// A JSON value as the page writes it: whole numbers without a fraction,
/// null as nothing.
QString valueText(const QVariant &value)
{
    // Without this a day that arrived as a double would depend on QVariant's own number
    // formatting. Whole numbers too large for an int fall through to toString() below.
    if (const std::optional<int> number = wholeNumber(value))
        return QString::number(*number);
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString();
}

bool hasCustomIcon(const QVariantMap &reading)
{
    // A missing icon, a null one and an empty text all mean that the reading uses its default
    // emoji.
    const QVariant icon = reading.value(QStringLiteral("icon"));
    return icon.isValid() && !icon.isNull() && !icon.toString().isEmpty();
}

} // namespace

MenuBacaanPageState::MenuBacaanPageState(QObject *parent)
    : ScreenState(parent)
{
    // bodyState() is derived from the loading flag, the error message and the list, so a change in
    // any of the three has to announce it.
    connect(this, &ScreenState::loadingChanged, this, &MenuBacaanPageState::bodyStateChanged);
    connect(this, &ScreenState::errorMessageChanged, this, &MenuBacaanPageState::bodyStateChanged);
    connect(this, &MenuBacaanPageState::readingsChanged, this, &MenuBacaanPageState::bodyStateChanged);
}

MenuBacaanPageState::CardMeasures MenuBacaanPageState::cardMeasures(int ukuran, bool tablet)
{
    CardMeasures m;
    // Sizes other than 1 and 2 get the smallest measures, so an unexpected setting still yields a
    // usable card.
    switch (ukuran) {
    case 1:
        m = { 16, 12, 16, 22, 24, 26, 12, 16 };
        break;
    case 2:
        m = { 20, 16, 18, 24, 28, 30, 13, 16 };
        break;
    default:
        m = { 12, 8, 14, 20, 20, 22, 11, 16 };
        break;
    }
    if (tablet) {
        // A tablet only ever tightens the vertical padding: size 1 goes from 12 to 10, while the
        // default's 8 stays 8.
        m.paddingV = std::min(m.paddingV, 10);
        m.gap = 14;
    }
    return m;
}

// Turns a drop position, counted as gaps between cards with the dragged card still in place, into
// the card's final index. The gap may equal count, meaning after the last card. The result is -1
// for a bad index or when the card would stay where it is.
int MenuBacaanPageState::landingIndex(int oldIndex, int dropIndex, int count)
{
    if (oldIndex < 0 || oldIndex >= count || dropIndex < 0 || dropIndex > count)
        return -1;
    // Taking the card out shifts the later gaps down by one: card 0 dropped in gap 3 lands on 2,
    // and card 3 dropped in gap 1 lands on 1. Card 2 dropped in gap 2 or 3 does not move.
    const int landing = oldIndex < dropIndex ? dropIndex - 1 : dropIndex;
    return landing == oldIndex ? -1 : landing;
}

int MenuBacaanPageState::dropIndexAt(int targetIndex, qreal targetTop, qreal targetHeight, qreal dropY, int count)
{
    // With no card under the pointer, a drop above the top goes to the start and any other to the
    // end.
    if (targetIndex < 0 || targetIndex >= count)
        return dropY < 0 ? 0 : count;
    // The card's middle decides: for a top of 100 and a height of 60, a drop at 129 goes before
    // the card and one at 130 after it.
    return dropY < targetTop + targetHeight / 2 ? targetIndex : targetIndex + 1;
}

// The order of the checks is the priority: loading hides an error, and an error hides a list that
// is still held.
QString MenuBacaanPageState::bodyState() const
{
    if (loading())
        return QStringLiteral("loading");
    if (!errorMessage().isEmpty())
        return QStringLiteral("error");
    if (m_readings.isEmpty())
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

QString MenuBacaanPageState::defaultEmoji(const QVariantMap &reading)
{
    // A day that is missing, fractional or text cannot be looked up and gets the book emoji.
    const std::optional<int> day = wholeNumber(reading.value(QStringLiteral("day")));
    return day ? reading_day_emoji::readingDayEmoji(*day) : QStringLiteral("📖");
}

// Builds the cards afresh from the readings on each call. The accessible name joins what the card
// shows: day 3 with no menu text and a prologue reads "Hari ke-3, bacaan, ada prolog".
QVariantList MenuBacaanPageState::cards() const
{
    QVariantList cards;
    cards.reserve(m_readings.size());
    for (int i = 0; i < m_readings.size(); ++i) {
        const QVariantMap &reading = m_readings.at(i);
        const QString dayLabel = QStringLiteral("Hari ke-") + valueText(reading.value(QStringLiteral("day")));
        const QString menuText = valueText(reading.value(QStringLiteral("menu_text")));
        const bool prologue = isTrue(reading.value(QStringLiteral("has_prologue")));
        cards.append(QVariantMap {
                { QStringLiteral("key"), keyAt(i) },
                { QStringLiteral("dayLabel"), dayLabel },
                { QStringLiteral("emoji"), reading_day_emoji::readingItemEmoji(reading) },
                { QStringLiteral("menuText"), menuText },
                { QStringLiteral("hasPrologue"), prologue },
                { QStringLiteral("accessibleName"),
                  dayLabel + QStringLiteral(", ") + (menuText.isEmpty() ? QStringLiteral("bacaan") : menuText)
                          + (prologue ? QStringLiteral(", ada prolog") : QString()) },
        });
    }
    return cards;
}

void MenuBacaanPageState::setUkuran(int ukuran)
{
    if (ukuran == m_ukuran)
        return;
    m_ukuran = ukuran;
    Q_EMIT measuresChanged();
}

void MenuBacaanPageState::setTablet(bool tablet)
{
    if (tablet == m_tablet)
        return;
    m_tablet = tablet;
    Q_EMIT measuresChanged();
}

QVariantMap MenuBacaanPageState::measures() const
{
    const CardMeasures m = cardMeasures(m_ukuran, m_tablet);
    return {
        { QStringLiteral("paddingH"), m.paddingH },       { QStringLiteral("paddingV"), m.paddingV },
        { QStringLiteral("textSize"), m.textSize },       { QStringLiteral("emojiSize"), m.emojiSize },
        { QStringLiteral("handleSize"), m.handleSize },   { QStringLiteral("prologueSize"), m.prologueSize },
        { QStringLiteral("dayLabelSize"), m.dayLabelSize }, { QStringLiteral("gap"), m.gap },
    };
}

// The identity of a card across reorderings and reloads. Ids are compared as text, so 5 and "5"
// are the same key; a reading without an id gets its position, such as "#2", which holds only as
// long as the order does. The index must be valid.
QVariant MenuBacaanPageState::keyAt(int index) const
{
    const QVariant id = m_readings.at(index).value(QStringLiteral("id"));
    if (!id.isValid() || id.isNull())
        return QStringLiteral("#%1").arg(index);
    return valueText(id);
}

// Returns the first match, or -1 when the reading is no longer in the list.
int MenuBacaanPageState::indexOfKey(const QVariant &key) const
{
    for (int i = 0; i < m_readings.size(); ++i) {
        if (keyAt(i) == key)
            return i;
    }
    return -1;
}

void MenuBacaanPageState::setReadings(QList<QVariantMap> readings)
{
    m_readings = std::move(readings);
    Q_EMIT readingsChanged();
}

QCoro::Task<> MenuBacaanPageState::load()
{
    auto fetching = fetch();
    co_await fetching;
}

QCoro::Task<> MenuBacaanPageState::fetch()
{
    // The page may be destroyed while the request runs; the guarded pointer is checked before any
    // member is used again.
    QPointer<MenuBacaanPageState> self(this);
    const QString path = QStringLiteral("/admin/menu-readings");
    auto sending = menu_admin::send("GET", path);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    if (result.isError()) {
        setErrorMessage(QStringLiteral("Terjadi kesalahan: ") + menu_admin::errorText(result));
        setLoading(false);
        co_return;
    }
    const HttpReply &reply = result.reply();
    // Other 2xx statuses also arrive as replies, so a 204, for example, is reported here as a
    // failed load.
    if (reply.status != 200) {
        setErrorMessage(QStringLiteral("Gagal memuat data: ") + QString::number(reply.status));
        setLoading(false);
        co_return;
    }
    const QJsonValue data = reply.json.toObject().value(QLatin1String("data"));
    // A missing or null "data" counts as an empty list. The isObject() test is needed because
    // toObject() turns a reply of another kind into an empty object, which would otherwise pass as
    // an empty list.
    bool readable = reply.json.isObject() && (data.isUndefined() || data.isNull() || data.isArray());
    QList<QVariantMap> readings;
    const QJsonArray list = data.toArray();
    for (const QJsonValue &entry : list) {
        // A card needs an object; anything else means the reply is not the list.
        readable = readable && entry.isObject();
        readings.append(entry.toObject().toVariantMap());
    }
    if (!readable) {
        setErrorMessage(QStringLiteral("Terjadi kesalahan: ") + kBadListText);
        setLoading(false);
        co_return;
    }
    // The list is replaced before loading ends, so the body does not pass through the "empty"
    // state on the way to the new list.
    setReadings(std::move(readings));
    setLoading(false);
}

// Shows the move at once and asks for confirmation; nothing is sent until answerMove() is called.
// A second move is refused meanwhile, since there is only one snapshot to go back to.
void MenuBacaanPageState::reorder(int oldIndex, int dropIndex)
{
    if (loading() || m_pendingMove)
        return;
    const int newIndex = landingIndex(oldIndex, dropIndex, int(m_readings.size()));
    if (newIndex < 0)
        return;
    // Both days are read before the list changes: the card's own day and that of the place it
    // lands on, which the question names.
    const QVariant oldDay = m_readings.at(oldIndex).value(QStringLiteral("day"));
    const QVariant newDay = m_readings.at(newIndex).value(QStringLiteral("day"));

    PendingMove move { m_readings, oldIndex, newIndex };
    QList<QVariantMap> moved = m_readings;
    moved.move(oldIndex, newIndex);
    // Days belong to places, not to readings. With A, B, C, D on days 1 to 4, moving A to index 2
    // gives B on 1, C on 2, A on 3 and D on 4.
    for (int i = 0; i < moved.size(); ++i)
        moved[i].insert(QStringLiteral("day"), move.snapshot.at(i).value(QStringLiteral("day")));
    // Set before the list is replaced, so that handlers of readingsChanged already find the move
    // pending.
    m_pendingMove = std::move(move);
    setReadings(std::move(moved));
    Q_EMIT movePendingChanged();
    Q_EMIT focusCardRequested(newIndex);

    const QString question = QStringLiteral("Apakah Anda yakin mau memindahkan bacaan tersebut dari Hari ke-")
            + valueText(oldDay) + QStringLiteral(" ke Hari ke-") + valueText(newDay) + QStringLiteral("?");
    Q_EMIT moveConfirmationRequested(QString::fromUtf8(moveTitle), question);
}

bool MenuBacaanPageState::moveByKeyboard(int index, int delta)
{
    const int count = int(m_readings.size());
    if (index < 0 || index >= count || (delta != -1 && delta != 1) || loading() || m_pendingMove)
        return false;
    // Checked here because reorder() has no return value, and the caller is told whether the key
    // press moved anything.
    if (index + delta < 0 || index + delta >= count)
        return false;
    // A drop index counts the dragged card itself: one place down is two on.
    reorder(index, delta < 0 ? index - 1 : index + 2);
    return true;
}

// Settles the pending move; an answer with no move waiting is ignored.
void MenuBacaanPageState::answerMove(bool confirmed)
{
    if (!m_pendingMove)
        return;
    // Taken out and cleared before any signal, so a handler that answers again finds nothing to
    // settle.
    PendingMove move = std::move(*m_pendingMove);
    m_pendingMove.reset();
    Q_EMIT movePendingChanged();
    if (!confirmed) {
        setReadings(std::move(move.snapshot));
        Q_EMIT focusCardRequested(move.oldIndex);
        return;
    }
    // The list already holds the new order; the snapshot goes along for undoing it if saving
    // fails.
    saveOrder(std::move(move.snapshot), move.newIndex, move.oldIndex);
}

// Posts the order now in the list, an id and day for each reading, and restores the snapshot if
// that does not succeed. The snapshot is taken by value because it has to survive the wait for the
// reply.
QCoro::Task<> MenuBacaanPageState::saveOrder(QList<QVariantMap> snapshot, int movedIndex, int oldIndex)
{
    QPointer<MenuBacaanPageState> self(this);
    // Runs before the first suspension, so the refusal of further edits passes from the pending
    // move to the loading flag.
    setLoading(true);
    QJsonArray readings;
    for (const QVariantMap &reading : std::as_const(m_readings)) {
        readings.append(QJsonObject { { QStringLiteral("id"), QJsonValue::fromVariant(reading.value(QStringLiteral("id"))) },
                                      { QStringLiteral("day"), QJsonValue::fromVariant(reading.value(QStringLiteral("day"))) } });
    }
    const JsonBody body { { QStringLiteral("readings"), readings } };
    const QString path = QStringLiteral("/admin/menu-readings/reorder");
    auto sending = menu_admin::send("POST", path, body);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    // Only 200 counts as saved; another 2xx status rolls the order back and is shown by its
    // number.
    if (result.isReply() && result.reply().status == 200) {
        setLoading(false);
        menu_admin::menuInfoSnackBar(QString::fromUtf8(savedText));
        Q_EMIT focusCardRequested(movedIndex);
        Q_EMIT orderSaveFinished(true);
        co_return;
    }
    // The old order is back before focus is requested, so oldIndex again points at the card that
    // was moved.
    setReadings(std::move(snapshot));
    setLoading(false);
    if (result.isReply())
        menu_admin::menuErrorSnackBar(QStringLiteral("Gagal menyimpan perubahan: ") + QString::number(result.reply().status));
    else
        menu_admin::menuErrorSnackBar(QStringLiteral("Terjadi kesalahan saat menyimpan: ") + menu_admin::errorText(result));
    Q_EMIT focusCardRequested(oldIndex);
    Q_EMIT orderSaveFinished(false);
}

void MenuBacaanPageState::pickIcon(int index)
{
    if (index < 0 || index >= m_readings.size() || loading() || m_pendingMove)
        return;
    const QVariantMap &reading = m_readings.at(index);
    // The key is remembered instead of the index, because the list may be replaced while the icon
    // sheet is open.
    m_iconTarget = keyAt(index);
    Q_EMIT iconSheetRequested(index, reading_day_emoji::readingItemEmoji(reading), defaultEmoji(reading),
                              hasCustomIcon(reading));
}

// Receives the icon sheet's choice for the reading remembered by pickIcon(). The target is cleared
// first, so one pick is applied at most once, even when the choice turns out to be empty or the
// reading has gone.
void MenuBacaanPageState::applyIconPick(bool useDefault, const QString &emoji)
{
    if (!m_iconTarget)
        return;
    const QVariant key = *m_iconTarget;
    m_iconTarget.reset();
    const int index = indexOfKey(key);
    if (index < 0 || (!useDefault && emoji.isEmpty()))
        return;
    const QVariant previous = m_readings.at(index).value(QStringLiteral("icon"));
    // A null variant stands for the default icon and is sent as JSON null by storeIcon().
    const QVariant chosen = useDefault ? QVariant::fromValue(nullptr) : QVariant(emoji);
    m_readings[index].insert(QStringLiteral("icon"), chosen);
    // The list is changed in place rather than through setReadings(), so the signal has to be sent
    // by hand.
    Q_EMIT readingsChanged();
    Q_EMIT focusCardRequested(index);
    storeIcon(key, chosen, previous);
}

// Stores an icon that the list already shows. The loading flag is left alone, so the page stays
// usable during the request, and the list may change before the reply comes.
QCoro::Task<> MenuBacaanPageState::storeIcon(QVariant key, QVariant chosen, QVariant previous)
{
    QPointer<MenuBacaanPageState> self(this);
    const int index = indexOfKey(key);
    // The id is read from the reading rather than taken from the key, since a key such as "#2" is
    // a position and must not reach the service as an id.
    const QString id = valueText(m_readings.at(index).value(QStringLiteral("id")));
    HttpResult result;
    try {
        const QString path = QStringLiteral("/admin/menu-readings/") + PathSegment::encode(id) + QStringLiteral("/icon");
        const JsonBody body { { QStringLiteral("icon"), chosen.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(chosen.toString()) } };
        auto sending = menu_admin::send("PUT", path, body);
        result = co_await sending;
    } catch (const InvalidPathSegment &) {
        // A reading without an id cannot be stored.
        result = HttpResult(HttpError(HttpError::Kind::Other, QStringLiteral("bacaan tanpa id")));
    }
    if (!self)
        co_return;
    // Unlike saving the order, any reply counts as success here.
    if (result.isReply()) {
        Q_EMIT iconSaveFinished(true);
        co_return;
    }
    // The reading is looked up again because its index may have changed during the request; if it
    // is gone there is nothing to undo.
    const int now = indexOfKey(key);
    if (now >= 0) {
        m_readings[now].insert(QStringLiteral("icon"), previous);
        Q_EMIT readingsChanged();
    }
    // A failure of kind Other without a reply shows its bare message, which lets the text set
    // above for a missing id appear as written.
    const QString text = result.error().kind() == HttpError::Kind::Other && !result.error().reply()
            ? result.error().message()
            : menu_admin::errorText(result);
    menu_admin::plainSnackBar(QStringLiteral("Gagal menyimpan ikon: ") + text);
    Q_EMIT iconSaveFinished(false);
}

// The values here are the ones chooseCardMenu() compares against, so both must change together.
// The prologue entry says "Ubah" or "Tambah" depending on whether one exists.
QVariantList MenuBacaanPageState::cardMenuEntries(int index) const
{
    if (index < 0 || index >= m_readings.size())
        return {};
    const bool prologue = isTrue(m_readings.at(index).value(QStringLiteral("has_prologue")));
    return {
        QVariantMap { { QStringLiteral("value"), QStringLiteral("edit_reading") },
                      { QStringLiteral("text"), QStringLiteral("Ubah Menu Bacaan") } },
        QVariantMap { { QStringLiteral("value"), QStringLiteral("edit_prologue") },
                      { QStringLiteral("text"), prologue ? QStringLiteral("Ubah Prolog") : QStringLiteral("Tambah Prolog") } },
    };
}

// Opens the page for the chosen entry with a copy of the reading; an unknown value does nothing.
void MenuBacaanPageState::chooseCardMenu(int index, const QString &value)
{
    if (index < 0 || index >= m_readings.size() || loading() || m_pendingMove)
        return;
    const QVariantMap &reading = m_readings.at(index);
    if (value == QLatin1String("edit_reading")) {
        openPage(kEditPage, { { QStringLiteral("reading"), reading } });
    } else if (value == QLatin1String("edit_prologue")) {
        openPage(kProloguePage, { { QStringLiteral("reading"), reading },
                                  { QStringLiteral("hasPrologue"), isTrue(reading.value(QStringLiteral("has_prologue"))) } });
    }
}

void MenuBacaanPageState::chooseAppBarMenu(const QString &value)
{
    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    if (value == QLatin1String("kata_pengantar"))
        navigator->push(AppNavigator::pageUrl(kKataPengantarPage));
    else if (value == QLatin1String("pengaturan_tampilan"))
        navigator->push(AppNavigator::pageUrl(kDisplayPage));
}

// Shows a page and waits for it to close. The arguments are taken by value because callers pass
// temporaries and the wait can be long.
QCoro::Task<> MenuBacaanPageState::openPage(QString page, QVariantMap properties)
{
    QPointer<MenuBacaanPageState> self(this);
    const QUrl url = AppNavigator::pageUrl(page);
    auto showing = AppScope::current()->get<AppNavigator>()->pushForResult(url, properties);
    const QVariant result = co_await showing;
    // Only a boolean true asks for a reload; closing the page with no result, or with one of
    // another type, leaves the list as it is.
    if (!self || result.typeId() != QMetaType::Bool || !result.toBool())
        co_return;
    // Started without being awaited: the QCoro task runs on by itself, and the loading flag is not
    // raised, so the current list stays visible until the new one arrives.
    fetch();
}
