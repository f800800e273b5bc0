/*
 * Drives the page of one reading: its tabs and texts, its verses, the mark that it was opened, and
 * the attendance notice to the group. load() starts the archive, verse and opened-mark coroutines
 * side by side. Attendance runs from notifyGroup() or confirmNotify() into submit(), which sends
 * at once or first asks about earlier readings; the page answers through answerCatchUp() or
 * readFirstClosed(). send() then posts the attendance, the chat line and the read mark, in that
 * order. Coroutines that use members after a wait test a QPointer first, and close() ends the page
 * at most once.
 */
#include "ReadingDetailScreenState.h"

#include "core/network/PathSegment.h"
#include "core/network/StrictHttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/widgets/ScreenMessages.h"
#include "features/alkitab/data/AlkitabApiException.h"
#include "features/alkitab/data/AlkitabRemoteDataSource.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QSet>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcReadingDetail, "orvelia.readingdetail", QtInfoMsg)

namespace {

const QString kFailedNotice = QStringLiteral("Gagal memberitahu grup. Silakan coba lagi.");

bool isTrue(const QVariant &value)
{
    // Only a real boolean counts: the number 1 or the text "true" gives false, although toBool()
    // would accept them.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

/// A value is "present" when it is there and not null.
bool present(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

HttpHeaders bearer(const QString &token)
{
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + token.toUtf8());
    return headers;
}

/// The failure is a refusal the member can read: 403 or 422.
bool isRefusal(const HttpResult &result)
{
    // The kind is tested along with the status because send() goes on to read the reply's message
    // from a result that passes here.
    return result.isError() && result.error().kind() == HttpError::Kind::BadStatus
            && (result.status() == 403 || result.status() == 422);
}

/// A verse as the scripture service sends it.
QVariantMap verseMap(const ScriptureVerse &verse)
{
    QVariantMap map {
        { QStringLiteral("id"), verse.id },
        { QStringLiteral("scripture_book_id"), verse.scriptureBookId },
        { QStringLiteral("abbr"), verse.abbr },
        { QStringLiteral("chapter"), verse.chapter },
        { QStringLiteral("verse"), verse.verse },
        { QStringLiteral("text"), verse.text },
        { QStringLiteral("is_new_paragraph"), verse.isNewParagraph },
    };
    if (verse.title)
        map.insert(QStringLiteral("title"), *verse.title);
    if (verse.reference)
        map.insert(QStringLiteral("reference"), *verse.reference);
    return map;
}

/// A verse id of a part: a whole number, or a text holding one.
std::optional<int> verseId(const QVariant &value)
{
    if (!present(value))
        return std::nullopt;
    // Text is tried first, so 12 and "12" both give 12. 12.7 fails as a whole number and is cut to
    // 12 by the second attempt; "abc" fails both and gives nothing.
    bool ok = false;
    const int id = value.toString().toInt(&ok);
    if (ok)
        return id;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<int>(int(number)) : std::nullopt;
}

} // namespace

// The names start as a copy of the shared cache, so books fetched for an earlier page have their
// names here from the start.
ReadingDetailScreenState::ReadingDetailScreenState(QObject *parent)
    : ScreenState(parent)
    , m_bookNames(bookNameCache())
    , m_closeTimer(new QTimer(this))
{
    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(closeDelayMs);
    // Goes through close(), so a page opened over this one before the timer fires is not popped in
    // its place.
    connect(m_closeTimer, &QTimer::timeout, this, [this] { close(true); });
    // Until the member chooses a tab, the reading decides which is shown.
    connect(this, &ReadingDetailScreenState::readingChanged, this, [this] {
        if (!m_chosenTab)
            Q_EMIT currentTabChanged();
    });
}

ReadingDetailScreenState::~ReadingDetailScreenState() = default;

// One cache for all pages, kept until the program ends. It has no lock, so it must be used from
// one thread.
QHash<int, QString> &ReadingDetailScreenState::bookNameCache()
{
    static QHash<int, QString> cache;
    return cache;
}

void ReadingDetailScreenState::setReading(const QVariantMap &reading)
{
    m_reading = reading;
    // The reading counts as attended once its first part (or itself) carries a time.
    const QVariantList list = parts();
    // Only the first part decides; a time on a later part does not count. The reading's own value
    // is used just when there are no parts.
    const QVariant attended = (list.isEmpty() ? m_reading : list.first().toMap()).value(QStringLiteral("attended_at"));
    m_isAttended = present(attended);
    m_attendedAt.reset();
    if (m_isAttended) {
        // A time that cannot be parsed still leaves the reading attended, with m_attendedAt empty;
        // attendedAtText() then shows the current time.
        const QDateTime at = QDateTime::fromString(attended.toString(), Qt::ISODateWithMs);
        if (at.isValid())
            m_attendedAt = at.toLocalTime();
    }
    Q_EMIT readingChanged();
    Q_EMIT attendanceChanged();
}

void ReadingDetailScreenState::setTitle(const QString &title)
{
    m_title = title;
    Q_EMIT readingChanged();
}

void ReadingDetailScreenState::setGroupId(const QString &groupId)
{
    m_groupId = groupId;
    Q_EMIT readingChanged();
}

void ReadingDetailScreenState::setOverdue(bool overdue)
{
    m_overdue = overdue;
    Q_EMIT readingChanged();
}

void ReadingDetailScreenState::setEmoji(const QString &emoji)
{
    m_emoji = emoji;
    Q_EMIT readingChanged();
}

void ReadingDetailScreenState::setHasLeft(bool hasLeft)
{
    m_hasLeft = hasLeft;
    Q_EMIT readingChanged();
}

QVariantList ReadingDetailScreenState::parts() const
{
    const QVariant value = m_reading.value(QStringLiteral("parts"));
    // Anything but a list reads as no parts, and the attendance and id lookups then fall back to
    // the reading itself.
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

bool ReadingDetailScreenState::isIntroduction() const
{
    return isTrue(m_reading.value(QStringLiteral("is_kata_pengantar")));
}

QString ReadingDetailScreenState::menuText() const
{
    return m_reading.value(QStringLiteral("menu_text")).toString().trimmed();
}

bool ReadingDetailScreenState::hasVerseTab() const
{
    // An introduction has no verse tab, even when it carries a menu text.
    return !menuText().isEmpty() && !isIntroduction();
}

bool ReadingDetailScreenState::hasPrologue() const
{
    return isTrue(m_reading.value(QStringLiteral("has_prologue")))
            || !m_reading.value(QStringLiteral("prologue_text")).toString().trimmed().isEmpty();
}

QStringList ReadingDetailScreenState::tabTitles() const
{
    if (hasVerseTab())
        return { QStringLiteral("Prolog"), menuText(), QStringLiteral("Absen") };
    return { QStringLiteral("Prolog"), QStringLiteral("Absen") };
}

int ReadingDetailScreenState::initialTab() const
{
    // Tab 1 is the verse tab when there is one; it opens first only if there is no prologue to
    // show before it.
    return hasVerseTab() && !hasPrologue() ? 1 : 0;
}

void ReadingDetailScreenState::setCurrentTab(int tab)
{
    if (m_chosenTab == tab)
        return;
    // Once a choice is stored, the constructor's handler stops signalling a tab change with every
    // change of the reading.
    m_chosenTab = tab;
    Q_EMIT currentTabChanged();
}

int ReadingDetailScreenState::pageOfTab(int tab) const
{
    // Pages keep the verse page's place at 1 even when its tab is missing. Without it, tab 0 stays
    // page 0 and tab 1 ("Absen") becomes page 2; with it, tab and page agree.
    if (hasVerseTab() || tab <= 0)
        return tab;
    return tab + 1;
}

QStringList ReadingDetailScreenState::prologueTexts() const
{
    QStringList texts;
    // Parts without text are left out, so a position in the result need not be the part's
    // position. "content" is a fallback for introductions only.
    for (const QVariant &value : parts()) {
        const QVariantMap part = value.toMap();
        const QVariant prologue = part.value(QStringLiteral("prologue_text"));
        const QVariant content = part.value(QStringLiteral("content"));
        QString text;
        if (present(prologue) && !prologue.toString().isEmpty())
            text = prologue.toString();
        else if (isIntroduction() && present(content) && !content.toString().isEmpty())
            text = content.toString();
        if (!text.isEmpty())
            texts.append(text.replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }
    return texts;
}

QVariantMap ReadingDetailScreenState::bookNames() const
{
    QVariantMap names;
    // A QVariantMap has text keys, so book 40 is found under "40".
    for (auto it = m_bookNames.cbegin(); it != m_bookNames.cend(); ++it)
        names.insert(QString::number(it.key()), it.value());
    return names;
}

QString ReadingDetailScreenState::attendedAtText() const
{
    if (!m_isAttended)
        return {};
    const QDateTime at = m_attendedAt.value_or(Clock::now());
    // The fixed locale keeps the month names English whatever language the device uses.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(at, QStringLiteral("dd MMM yyyy, HH:mm"));
}

QString ReadingDetailScreenState::targetKey() const
{
    // Belongs with targetId(): key and id must describe the same kind of reading in both the
    // opened mark and the attendance post.
    return isIntroduction() ? QStringLiteral("kata_pengantar_id") : QStringLiteral("menu_daily_reading_id");
}

QVariant ReadingDetailScreenState::targetId() const
{
    const QVariantList list = parts();
    // The first part's id stands for the whole reading, matching setReading(), which takes the
    // attendance from that part too.
    return list.isEmpty() ? m_reading.value(QStringLiteral("id")) : list.first().toMap().value(QStringLiteral("id"));
}

QVariantList ReadingDetailScreenState::catchUpItems() const
{
    QVariantList items;
    for (const PendingReadingItem &item : m_catchUp)
        items.append(item.toVariantMap());
    return items;
}

QVariantList ReadingDetailScreenState::catchUpChecked() const
{
    QVariantList checked;
    for (const bool on : m_checked)
        checked.append(on);
    return checked;
}

bool ReadingDetailScreenState::catchUpAllChecked() const
{
    // An empty list does not count as all checked, so there must be rows before a confirmation can
    // pass.
    return !m_checked.isEmpty() && !m_checked.contains(false);
}

// Opening -------------------------------------------------------------------

QCoro::Task<> ReadingDetailScreenState::load()
{
    // The three start without waiting for each other.
    refreshArchive();
    // The tasks are dropped and run on by themselves, so load() finishes without waiting for
    // verses or archive.
    loadVerses();
    markOpened();
    co_return;
}

QCoro::Task<> ReadingDetailScreenState::refreshArchive()
{
    ArchiveNotifier *archive = AppScope::current() ? AppScope::current()->get<ArchiveNotifier>() : nullptr;
    if (!archive)
        co_return;
    // No member is used after this wait, so the coroutine needs no guard against the page being
    // gone.
    auto fetching = archive->fetchArchives();
    co_await fetching;
}

QCoro::Task<> ReadingDetailScreenState::loadVerses()
{
    QPointer<ReadingDetailScreenState> self(this);
    m_isLoadingVerses = true;
    m_verseError.clear();
    Q_EMIT versesChanged();

    // Shared because loadBookNames() goes on using the source after this coroutine has ended.
    auto source = std::make_shared<AlkitabRemoteDataSource>();
    // Gathered apart from m_verses, so a failure at the second of three ranges leaves the verses
    // shown before untouched instead of half replaced.
    QList<ScriptureVerse> collected;
    const QVariantList list = parts();
    try {
        for (const QVariant &value : list) {
            const QVariantMap part = value.toMap();
            const std::optional<int> start = verseId(part.value(QStringLiteral("start_id")));
            const std::optional<int> end = verseId(part.value(QStringLiteral("end_id")));
            // A part lacking either end of its range is skipped without an error.
            if (!start || !end)
                continue;
            auto fetching = source->getVersesByRange(*start, *end);
            const QList<ScriptureVerse> verses = co_await fetching;
            if (!self)
                co_return;
            collected.append(verses);
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_verseError = QString::fromUtf8(error.what());
        m_isLoadingVerses = false;
        Q_EMIT versesChanged();
        co_return;
    }
    m_verses.clear();
    QList<int> bookIds;
    for (const ScriptureVerse &verse : std::as_const(collected)) {
        m_verses.append(verseMap(verse));
        // Each book id is kept once, in order of appearance: verses of books 1, 1 and 2 give 1, 2.
        if (!bookIds.contains(verse.scriptureBookId))
            bookIds.append(verse.scriptureBookId);
    }
    m_isLoadingVerses = false;
    Q_EMIT versesChanged();
    // The verses are announced before this starts, so they do not wait for the names, which follow
    // with a second signal.
    loadBookNames(source, bookIds, self);
}

// The arguments are taken by value because they must outlive the caller. The page may be destroyed
// while this runs, so after a wait only locals and the shared cache are used, and members only
// through `screen`.
QCoro::Task<> ReadingDetailScreenState::loadBookNames(std::shared_ptr<AlkitabRemoteDataSource> source,
                                                      QList<int> bookIds, QPointer<ReadingDetailScreenState> screen)
{
    QHash<int, QString> &cache = bookNameCache();
    QSet<int> missing;
    for (const int id : std::as_const(bookIds)) {
        if (!cache.contains(id))
            missing.insert(id);
    }
    if (missing.isEmpty())
        co_return;
    try {
        auto fetchingTypes = source->getTypes();
        const QList<ScriptureType> types = co_await fetchingTypes;
        for (const ScriptureType &type : types) {
            // Stops asking for further types as soon as the last wanted book is found.
            if (missing.isEmpty())
                break;
            auto fetchingBooks = source->getBooks(type.id);
            const QList<ScriptureBook> books = co_await fetchingBooks;
            for (const ScriptureBook &book : books) {
                // Every book of a fetched type is stored, not just the missing ones, which saves
                // requests for later readings.
                cache.insert(book.id, book.name);
                missing.remove(book.id);
            }
        }
    } catch (const std::exception &) {
        // Headings fall back to the books' abbreviations.
    }
    // Tested only here, so the cache is filled even when the page has gone. After a failure, the
    // names gathered up to then are still used.
    if (!screen)
        co_return;
    screen->m_bookNames = cache;
    Q_EMIT screen->versesChanged();
}

QCoro::Task<> ReadingDetailScreenState::markOpened()
{
    QPointer<ReadingDetailScreenState> self(this);
    AuthTokenStorage *storage = AppScope::current()->get<AuthTokenStorage>();
    auto reading = storage->getToken();
    const std::optional<QString> token = co_await reading;
    if (!self || !token || token->isEmpty())
        co_return;

    QJsonObject payload { { QStringLiteral("group_id"), m_groupId },
                          { targetKey(), QJsonValue::fromVariant(targetId()) } };
    qCDebug(lcReadingDetail).noquote() << "\U0001F4DD [ReadingDetail] Calling /readings/opens with payload:"
                                      << QJsonDocument(payload).toJson(QJsonDocument::Compact);
    const JsonBody body { { QStringLiteral("group_id"), m_groupId }, { targetKey(), payload.value(targetKey()) } };
    const StrictHttpClient client = StrictHttpClient::forReadingDetail();
    const QString path = QStringLiteral("/readings/opens");
    const HttpHeaders headers = bearer(*token);
    auto posting = client.post(path, body, headers);
    const HttpResult result = co_await posting;
    if (!self)
        co_return;
    // A failed mark is only logged: the member sees no notice, and "opened_at" stays as it was.
    if (result.isError()) {
        qCDebug(lcReadingDetail).noquote() << "\u274C [ReadingDetail] Error marking reading as opened:"
                                          << result.error().toString();
        co_return;
    }
    qCDebug(lcReadingDetail).noquote() << "\u2705 [ReadingDetail] menu_opens saved successfully:"
                                      << QString::fromUtf8(result.reply().body);
    const QString now = Clock::now().toString(Qt::ISODateWithMs);
    // The reading is changed in place, not through setReading(): that would work out the
    // attendance again from "attended_at", which send() does not write, and could undo an
    // attendance just recorded.
    QVariantList list = parts();
    if (list.isEmpty()) {
        m_reading.insert(QStringLiteral("opened_at"), now);
    } else {
        for (QVariant &part : list) {
            // toMap() gives a copy, so the changed map has to be put back into the list, and the
            // list into the reading.
            QVariantMap map = part.toMap();
            map.insert(QStringLiteral("opened_at"), now);
            part = map;
        }
        m_reading.insert(QStringLiteral("parts"), list);
    }
    Q_EMIT readingChanged();
}

void ReadingDetailScreenState::openArchive()
{
    showArchive();
}

QCoro::Task<> ReadingDetailScreenState::showArchive()
{
    QPointer<ReadingDetailScreenState> self(this);
    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    const QUrl page = AppNavigator::pageUrl(QLatin1String(archivePage));
    auto showing = navigator->pushForResult(page);
    co_await showing;
    if (!self)
        co_return;
    auto refreshing = refreshArchive();
    co_await refreshing;
}

// Attendance ----------------------------------------------------------------

void ReadingDetailScreenState::setSubmitting(bool submitting)
{
    if (m_isSubmitting == submitting)
        return;
    m_isSubmitting = submitting;
    Q_EMIT attendanceChanged();
}

void ReadingDetailScreenState::notifyGroup()
{
    if (m_isSubmitting || m_isAttended || m_hasLeft)
        return;
    const QVariant pending = m_reading.value(QStringLiteral("pending_before"));
    // With earlier readings pending, submit() opens a dialog of its own, so the plain confirmation
    // is skipped.
    if (pending.typeId() == QMetaType::QVariantList && !pending.toList().isEmpty()) {
        submit();
        return;
    }
    Q_EMIT confirmationRequested();
}

void ReadingDetailScreenState::confirmNotify()
{
    // Checked again because the state may have changed while the confirmation was open.
    if (m_isSubmitting || m_isAttended || m_hasLeft)
        return;
    submit();
}

attendance::ChatTextInput ReadingDetailScreenState::chatInput() const
{
    attendance::ChatTextInput input;
    input.introduction = isIntroduction();
    input.overdue = m_overdue;
    input.emoji = m_emoji;
    input.title = m_title;
    input.menuText = menuText().isEmpty() ? QStringLiteral("Kata Pengantar") : menuText();
    input.readingTitle = m_reading.value(QStringLiteral("title")).toString().trimmed();
    return input;
}

PendingReadingItem ReadingDetailScreenState::currentItem() const
{
    PendingReadingItem item;
    item.type = isIntroduction() ? QStringLiteral("kata_pengantar") : QStringLiteral("daily");
    // Goes through a double, which holds whole numbers exactly up to 2^53; a missing id becomes 0.
    item.id = qint64(targetId().toDouble());
    item.label = m_title;
    if (!isIntroduction())
        item.menuText = chatInput().menuText;
    // The row of the reading on screen has to count as opened, or setCatchUpChecked() would refuse
    // its tick.
    item.hasOpened = true;
    item.icon = m_emoji;
    return item;
}

QCoro::Task<> ReadingDetailScreenState::submit()
{
    setSubmitting(true);
    // The earlier readings: only map entries count, in the list's order.
    m_pending.clear();
    try {
        const QVariant value = m_reading.value(QStringLiteral("pending_before"));
        if (value.typeId() == QMetaType::QVariantList) {
            for (const QVariant &entry : value.toList()) {
                if (entry.typeId() == QMetaType::QVariantMap)
                    m_pending.append(PendingReadingItem::fromJson(QJsonObject::fromVariantMap(entry.toMap())));
            }
        }
    } catch (const std::exception &error) {
        qCWarning(lcReadingDetail) << "[ReadingDetail] pending readings unreadable:" << error.what();
        setSubmitting(false);
        ScreenMessages::error(kFailedNotice);
        co_return;
    }

    // The number of earlier readings picks the path: none sends at once, one or two open the
    // catch-up list, three or more send the member to the first of them.
    if (m_pending.size() > 2) {
        setSubmitting(false);
        m_readFirst = m_pending.first();
        Q_EMIT readFirstChanged();
        Q_EMIT readFirstRequested();
        co_return;
    }
    if (!m_pending.isEmpty()) {
        // m_isSubmitting stays set while the list is open, which blocks another press;
        // answerCatchUp() releases it or passes on to send(). Two earlier readings make three
        // rows, the current one last, all unchecked.
        m_catchUp = m_pending;
        m_catchUp.append(currentItem());
        m_checked = QList<bool>(m_catchUp.size(), false);
        Q_EMIT catchUpChanged();
        Q_EMIT catchUpRequested();
        co_return;
    }
    auto sending = send({});
    co_await sending;
}

void ReadingDetailScreenState::setCatchUpChecked(int row, bool checked)
{
    // The range test must come before at(). m_checked and m_catchUp have the same length, so one
    // test serves both.
    if (row < 0 || row >= m_checked.size() || !m_catchUp.at(row).hasOpened)
        return;
    m_checked[row] = checked;
    Q_EMIT catchUpChanged();
}

void ReadingDetailScreenState::answerCatchUp(bool confirmed, int openRow)
{
    // The list is emptied by the first answer, so a second one, such as from the dialog closing,
    // does nothing.
    if (m_catchUp.isEmpty())
        return;
    // Copied because the list is cleared before openRow is looked up in it.
    const QList<PendingReadingItem> rows = m_catchUp;
    const bool allChecked = catchUpAllChecked();
    m_catchUp.clear();
    m_checked.clear();
    Q_EMIT catchUpChanged();
    if (confirmed && allChecked) {
        // m_pending and not the rows: the last row is the current reading, which the request
        // already names through targetId().
        send(m_pending);
        return;
    }
    setSubmitting(false);
    // An unopened row can be chosen instead of confirming; the page then closes with the request
    // to open that reading as its result.
    if (!confirmed && openRow >= 0 && openRow < rows.size() && !rows.at(openRow).hasOpened)
        close(attendance::openReadingRequest(rows.at(openRow)));
}

void ReadingDetailScreenState::readFirstClosed()
{
    if (!m_readFirst)
        return;
    // Copied before the reset, which would destroy the value; the reset makes a second call return
    // early.
    const PendingReadingItem item = *m_readFirst;
    m_readFirst.reset();
    Q_EMIT readFirstChanged();
    close(attendance::openReadingRequest(item));
}

// Takes the list by value so that it lives as long as the coroutine, whatever happens to m_pending
// meanwhile.
QCoro::Task<> ReadingDetailScreenState::send(QList<PendingReadingItem> confirmed)
{
    QPointer<ReadingDetailScreenState> self(this);
    setSubmitting(true);
    AuthTokenStorage *storage = AppScope::current()->get<AuthTokenStorage>();
    auto reading = storage->getToken();
    const std::optional<QString> token = co_await reading;
    if (!self)
        co_return;
    if (!token || token->isEmpty()) {
        setSubmitting(false);
        ScreenMessages::error(kFailedNotice);
        co_return;
    }

    const StrictHttpClient client = StrictHttpClient::forReadingDetail();
    const HttpHeaders headers = bearer(*token);
    JsonBody body { { QStringLiteral("group_id"), m_groupId },
                    { targetKey(), QJsonValue::fromVariant(targetId()) } };
    QString chatText = attendance::singleReadingText(chatInput());
    // For a catch-up, the earlier ids join the request and the chat text covers all the readings
    // instead of one.
    if (!confirmed.isEmpty()) {
        QJsonArray ids;
        for (const PendingReadingItem &item : std::as_const(confirmed))
            ids.append(item.toConfirmationJson());
        body.set(QStringLiteral("confirmed_reading_ids"), ids);
        chatText = attendance::catchUpText(confirmed, currentItem(), m_overdue);
    }

    const QString attendancePath = QStringLiteral("/readings/attendances");
    auto attending = client.post(attendancePath, body, headers);
    const HttpResult attended = co_await attending;
    if (!self)
        co_return;
    // Comes before the general error test, since a refusal is an error too and would otherwise
    // lose the service's own explanation.
    if (isRefusal(attended)) {
        setSubmitting(false);
        const QJsonValue message = attended.anyReply()->json.toObject().value(QLatin1String("message"));
        ScreenMessages::error(message.isString() ? message.toString() : QStringLiteral("Absen tidak dapat diproses."));
        co_return;
    }
    if (attended.isError()) {
        qCWarning(lcReadingDetail).noquote() << "[ReadingDetail] attendance failed:" << attended.error().toString();
        setSubmitting(false);
        ScreenMessages::error(kFailedNotice);
        co_return;
    }
    const std::optional<attendance::Completion> completion = attendance::completionOf(attended.reply().json);
    if (completion)
        chatText += QStringLiteral("\n\n") + attendance::khatamChatMessage(completion->khatamCount, completion->lastMenuText);

    QString chatPath;
    QString markReadPath;
    // An id that cannot be encoded ends in the general notice, with the button released.
    try {
        const QString segment = PathSegment::encode(m_groupId);
        chatPath = QStringLiteral("/groups/") + segment + QStringLiteral("/histories/chat");
        markReadPath = QStringLiteral("/groups/") + segment + QStringLiteral("/histories/mark-read");
    } catch (const std::exception &) {
        setSubmitting(false);
        ScreenMessages::error(kFailedNotice);
        co_return;
    }
    const JsonBody chatBody { { QStringLiteral("content"), chatText } };
    auto posting = client.post(chatPath, chatBody, headers);
    const HttpResult posted = co_await posting;
    if (!self)
        co_return;
    if (posted.isError()) {
        // The attendance itself is recorded; a second press asks the service again.
        qCWarning(lcReadingDetail).noquote() << "[ReadingDetail] chat post failed:" << posted.error().toString();
        setSubmitting(false);
        ScreenMessages::error(kFailedNotice);
        co_return;
    }
    // A missing level gives an empty object or an undefined value instead of an error, so a reply
    // without a numeric id just skips the read mark.
    const QJsonValue lineId = posted.reply().json.toObject().value(QLatin1String("data")).toObject().value(QLatin1String("id"));
    if (lineId.isDouble()) {
        const JsonBody markBody { { QStringLiteral("last_history_id"), qint64(lineId.toDouble()) } };
        auto marking = client.post(markReadPath, markBody, headers);
        const HttpResult marked = co_await marking;
        Q_UNUSED(marked); // a failed read mark changes nothing
        if (!self)
            co_return;
    }

    // Set only once the chat line is posted, so after a failed post the member can press again.
    // m_isSubmitting is written directly so that one signal announces all three changes.
    m_isAttended = true;
    m_attendedAt = Clock::now();
    m_isSubmitting = false;
    Q_EMIT attendanceChanged();
    ScreenMessages::success(QStringLiteral("Berhasil memberitahu grup!"));

    if (completion) {
        AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
        const QUrl page = AppNavigator::pageUrl(QLatin1String(completionPage));
        const QVariantMap properties {
            { QStringLiteral("groupName"), completion->groupName },
            { QStringLiteral("lastMenuText"), completion->lastMenuText.value_or(QString()) },
            { QStringLiteral("khatamCount"), completion->khatamCount },
        };
        auto showing = navigator->pushForResult(page, properties);
        co_await showing;
        if (!self)
            co_return;
        close(true);
        co_return;
    }
    // Without a completion page to wait for, the page stays for closeDelayMs and then closes
    // itself.
    m_closeTimer->start();
}

void ReadingDetailScreenState::close(const QVariant &result)
{
    if (m_closed)
        return;
    // Only this page, and only while it is the one shown: never the page
    // under it (after "Kembali") nor one opened over it.
    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    // m_closed is still false here, so a later call can close the page once it is on top again.
    if (navigator && !navigator->isOnTop(this))
        return;
    // Set before the signal and the pop, so a call to close() made in response to either returns
    // at once.
    m_closed = true;
    Q_EMIT finished(result);
    if (navigator)
        navigator->pop(result);
}
