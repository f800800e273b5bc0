/*
 * Drives the form that edits one day's passage and icon. load() fetches the books, then both ends
 * of the passage through loadSide; the choose methods check the index and lead to changeBook,
 * changeChapter or chooseVerse, which update one Side and have updateMenuText rebuild the text.
 * These loads share the loading flag, which blocks further choices, and the member coroutines
 * check a QPointer after each wait because the page may have closed. The icon lives apart from the
 * passage: applyIconPick changes it and save() sends it through runSave.
 */
#include "UbahMenuBacaanPageState.h"

#include "core/network/PathSegment.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/JsonText.h"
#include "core/utils/MessageException.h"
#include "features/group/data/ReadingDayEmoji.h"
#include "features/menu_bacaan/data/MenuAdminRequest.h"

#include <QJsonValue>
#include <QPointer>

#include <cmath>
#include <limits>

namespace {

QJsonValue field(const QVariantMap &reading, const char *key)
{
    return QJsonValue::fromVariant(reading.value(QLatin1String(key)));
}

/// A whole JSON number; nothing for anything else.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The finite test is needed beside the floor test, since infinity equals its own floor. 3.0
    // passes, 3.5 does not.
    if (!std::isfinite(number) || std::floor(number) != number)
        return std::nullopt;
    return jsonInteger(value);
}

QStringList verseNumbers(const QList<ScriptureVerse> &verses)
{
    QStringList numbers;
    for (const ScriptureVerse &verse : verses)
        numbers.append(verse.verse);
    return numbers;
}

struct LoadedSide
{
    ScriptureBook book;
    QStringList chapters;
    QString chapter;
    QStringList verses;
    QString verse;
};

/// One end of a stored passage: its book (the stored id, else the first
/// book; a stored id that no book has also gives the first book), the
/// book's chapters, the stored chapter (else the first, else "1"), its
/// verses and the stored verse (else the first, else "1"). Throws
/// `MessageException` with the failure's text. Keeps its own scripture
/// client, so it never needs the page that started it.
QCoro::Task<LoadedSide> loadSide(QList<ScriptureBook> books, QJsonValue bookValue, QJsonValue chapterValue,
                                 QJsonValue verseValue)
{
    std::optional<qint64> bookId;
    if (bookValue.isNull() || bookValue.isUndefined()) {
        bookId = books.isEmpty() ? 0 : books.first().id;
    } else {
        // Only an absent id falls back to the first book; one that is present but not whole, such
        // as 2.5, ends the load with an error.
        bookId = wholeNumber(bookValue);
        if (!bookId)
            throw MessageException(QStringLiteral("nomor kitab tidak valid: ") + jsonTextOr(bookValue, QString()));
    }
    // Has to come before books.first() below, which needs a list with entries; the 0 set above for
    // an empty list is never looked up.
    if (books.isEmpty())
        throw MessageException(QStringLiteral("daftar kitab kosong"));
    LoadedSide side;
    side.book = books.first();
    for (const ScriptureBook &book : std::as_const(books)) {
        if (book.id == *bookId) {
            side.book = book;
            break;
        }
    }
    AlkitabRemoteDataSource source;
    QCoro::Task<QStringList> chaptering = source.getChapters(side.book.id);
    side.chapters = co_await chaptering;
    const std::optional<QString> storedChapter = jsonText(chapterValue);
    side.chapter = storedChapter ? *storedChapter : side.chapters.value(0, QStringLiteral("1"));
    // Needs the chapter settled first; a stored chapter is asked for even when the chapter list
    // lacks it.
    QCoro::Task<QList<ScriptureVerse>> versing = source.getVerses(side.book.id, side.chapter);
    const QList<ScriptureVerse> verses = co_await versing;
    side.verses = verseNumbers(verses);
    const std::optional<QString> storedVerse = jsonText(verseValue);
    side.verse = storedVerse ? *storedVerse : side.verses.value(0, QStringLiteral("1"));
    co_return side;
}

QString failureText(const std::exception &failure)
{
    if (const auto *message = dynamic_cast<const MessageException *>(&failure))
        return message->message();
    return QString::fromUtf8(failure.what());
}

} // namespace

UbahMenuBacaanPageState::UbahMenuBacaanPageState(QObject *parent)
    : ScreenState(parent)
{
    // firstLoad and dimmed are worked out from loading() but announce themselves through
    // selectorsChanged, so a change of loading has to be passed on.
    connect(this, &ScreenState::loadingChanged, this, &UbahMenuBacaanPageState::selectorsChanged);
}

// Takes over the item's text and icon as starting values. load() copies m_reading when it starts,
// so the reading must be set before that for the selectors to show its passage.
void UbahMenuBacaanPageState::setReading(const QVariantMap &reading)
{
    m_reading = reading;
    m_menuText = jsonTextOr(field(reading, "menu_text"), QString());
    const std::optional<QString> icon = jsonText(field(reading, "icon"));
    // An empty icon counts as none, so that iconShown falls back to the day's default instead of
    // showing nothing.
    m_icon = icon && !icon->isEmpty() ? icon : std::nullopt;
    Q_EMIT readingChanged();
    Q_EMIT menuTextChanged();
    Q_EMIT iconChanged();
}

QStringList UbahMenuBacaanPageState::bookNames() const
{
    QStringList names;
    for (const ScriptureBook &book : m_books)
        names.append(book.name);
    return names;
}

int UbahMenuBacaanPageState::bookIndex(const std::optional<ScriptureBook> &book) const
{
    return book ? int(m_books.indexOf(*book)) : -1;
}

void UbahMenuBacaanPageState::setMenuText(const QString &text)
{
    if (text == m_menuText)
        return;
    m_menuText = text;
    Q_EMIT menuTextChanged();
}

QString UbahMenuBacaanPageState::defaultIcon() const
{
    const std::optional<qint64> day = wholeNumber(field(m_reading, "day"));
    // The bounds keep the cast from wrapping: day 4294967297 would otherwise become day 1.
    if (day && *day >= std::numeric_limits<int>::min() && *day <= std::numeric_limits<int>::max())
        return reading_day_emoji::readingDayEmoji(int(*day));
    return QStringLiteral("📖");
}

// The widest part that differs decides how much of the end is written, so the tests run from book
// down to verse. From 1:5 to 2:5 in one book the verses match, yet the chapter test comes first
// and the text ends in "1:5 - 2:5".
QString UbahMenuBacaanPageState::composeMenuText(const QString &startBook, const QString &startChapter,
                                                 const QString &startVerse, const QString &endBook,
                                                 const QString &endChapter, const QString &endVerse)
{
    const QString start = startBook + QLatin1Char(' ') + startChapter + QLatin1Char(':') + startVerse;
    if (startBook != endBook)
        return start + QStringLiteral(" - ") + endBook + QLatin1Char(' ') + endChapter + QLatin1Char(':') + endVerse;
    if (startChapter != endChapter)
        return start + QStringLiteral(" - ") + endChapter + QLatin1Char(':') + endVerse;
    if (startVerse != endVerse)
        return start + QStringLiteral(" - ") + endVerse;
    return start;
}

// Replaces whatever the menu text holds, typed text included. An end without a book or chapter
// leaves the text as it is.
void UbahMenuBacaanPageState::updateMenuText()
{
    if (!m_start.book || !m_start.chapter || !m_end.book || !m_end.chapter)
        return;
    setMenuText(composeMenuText(m_start.book->name, *m_start.chapter, m_start.verse.value_or(QString()),
                                m_end.book->name, *m_end.chapter, m_end.verse.value_or(QString())));
}

void UbahMenuBacaanPageState::setBusy(bool busy)
{
    setLoading(busy);
    // Sent here as well as through loadingChanged, because callers rely on it to announce the Side
    // they have rewritten.
    Q_EMIT selectorsChanged();
}

QCoro::Task<> UbahMenuBacaanPageState::load()
{
    QPointer<UbahMenuBacaanPageState> self(this);
    // Copied so that both ends come from one reading, even if setReading runs during a wait.
    const QVariantMap reading = m_reading;
    try {
        AlkitabRemoteDataSource source;
        QCoro::Task<QList<ScriptureBook>> listing = source.getBooks(scriptureTypeId);
        const QList<ScriptureBook> books = co_await listing;
        if (!self)
            co_return;
        QCoro::Task<LoadedSide> starting = loadSide(books, field(reading, "start_book_id"),
                                                    field(reading, "start_chapter"), field(reading, "start_verse"));
        const LoadedSide start = co_await starting;
        if (!self)
            co_return;
        QCoro::Task<LoadedSide> ending = loadSide(books, field(reading, "end_book_id"), field(reading, "end_chapter"),
                                                  field(reading, "end_verse"));
        const LoadedSide end = co_await ending;
        if (!self)
            co_return;
        // Everything at once; the menu text stays the item's own.
        m_books = books;
        m_start = Side { start.book, start.chapters, start.chapter, start.verses, start.verse };
        m_end = Side { end.book, end.chapters, end.chapter, end.verses, end.verse };
        Q_EMIT selectorsChanged();
    } catch (const std::exception &failure) {
        // A failure in one of the loads comes before the assignments, so the books and both ends
        // stay as they were.
        if (self)
            setErrorMessage(QString::fromUtf8(loadFailedPrefix) + failureText(failure));
    }
}

void UbahMenuBacaanPageState::chooseStartBook(int index)
{
    if (loading() || index < 0 || index >= m_books.size())
        return;
    changeBook(true, m_books.at(index));
}

void UbahMenuBacaanPageState::chooseEndBook(int index)
{
    if (loading() || index < 0 || index >= m_books.size())
        return;
    changeBook(false, m_books.at(index));
}

// The book is a copy because the coroutine outlives the call that started it, and a reference into
// m_books might not.
QCoro::Task<> UbahMenuBacaanPageState::changeBook(bool start, ScriptureBook book)
{
    Side &side = start ? m_start : m_end;
    // Choosing the same book again keeps the chapter and verse already picked.
    if (side.book && side.book->id == book.id)
        co_return;
    // Emptied before the wait, so the old book's chapters never stand under the new book's name.
    side = Side { book, {}, std::nullopt, {}, std::nullopt };
    setBusy(true);
    QPointer<UbahMenuBacaanPageState> self(this);
    try {
        AlkitabRemoteDataSource source;
        QCoro::Task<QStringList> chaptering = source.getChapters(book.id);
        const QStringList chapters = co_await chaptering;
        if (!self)
            co_return;
        const QString chapter = chapters.value(0, QStringLiteral("1"));
        QCoro::Task<QList<ScriptureVerse>> versing = source.getVerses(book.id, chapter);
        const QList<ScriptureVerse> verses = co_await versing;
        if (!self)
            co_return;
        Side &changed = start ? self->m_start : self->m_end;
        changed.chapters = chapters;
        changed.chapter = chapter;
        changed.verses = verseNumbers(verses);
        changed.verse = changed.verses.value(0, QStringLiteral("1"));
        setBusy(false);
        // With the last end at Kejadian 2:3, choosing Keluaran as first book gives "Keluaran 1:1 -
        // Kejadian 2:3" when its lists start at 1.
        updateMenuText();
    } catch (const std::exception &failure) {
        if (!self)
            co_return;
        setErrorMessage(QString::fromUtf8(chaptersFailedPrefix) + failureText(failure));
        setBusy(false);
    }
}

void UbahMenuBacaanPageState::chooseStartChapter(int index)
{
    if (loading() || index < 0 || index >= m_start.chapters.size())
        return;
    changeChapter(true, m_start.chapters.at(index));
}

void UbahMenuBacaanPageState::chooseEndChapter(int index)
{
    if (loading() || index < 0 || index >= m_end.chapters.size())
        return;
    changeChapter(false, m_end.chapters.at(index));
}

// Keeps the book and its chapter list and loads only the verses; the verse goes back to the first
// one, as the old number may not exist in the new chapter.
QCoro::Task<> UbahMenuBacaanPageState::changeChapter(bool start, QString chapter)
{
    Side &side = start ? m_start : m_end;
    if (!side.book || side.chapter == chapter)
        co_return;
    const int bookId = side.book->id;
    side.chapter = chapter;
    side.verses.clear();
    side.verse.reset();
    setBusy(true);
    QPointer<UbahMenuBacaanPageState> self(this);
    try {
        AlkitabRemoteDataSource source;
        QCoro::Task<QList<ScriptureVerse>> versing = source.getVerses(bookId, chapter);
        const QList<ScriptureVerse> verses = co_await versing;
        if (!self)
            co_return;
        Side &changed = start ? self->m_start : self->m_end;
        changed.verses = verseNumbers(verses);
        changed.verse = changed.verses.value(0, QStringLiteral("1"));
        setBusy(false);
        updateMenuText();
    } catch (const std::exception &failure) {
        if (!self)
            co_return;
        setErrorMessage(QString::fromUtf8(versesFailedPrefix) + failureText(failure));
        setBusy(false);
    }
}

void UbahMenuBacaanPageState::chooseStartVerse(int index)
{
    chooseVerse(true, index);
}

void UbahMenuBacaanPageState::chooseEndVerse(int index)
{
    chooseVerse(false, index);
}

// The verses are already here, so this needs no load and announces the selectors itself. An index
// that arrives during a load is refused, since it may refer to a list being replaced.
void UbahMenuBacaanPageState::chooseVerse(bool start, int index)
{
    Side &side = start ? m_start : m_end;
    if (loading() || index < 0 || index >= side.verses.size())
        return;
    side.verse = side.verses.at(index);
    Q_EMIT selectorsChanged();
    updateMenuText();
}

void UbahMenuBacaanPageState::applyIconPick(bool useDefault, const QString &emoji)
{
    // An empty emoji is taken as the default too, so m_icon never holds an empty text and
    // hasCustomIcon agrees with what is shown.
    m_icon = useDefault || emoji.isEmpty() ? std::nullopt : std::optional<QString>(emoji);
    Q_EMIT iconChanged();
}

void UbahMenuBacaanPageState::openReading()
{
    menu_admin::menuInfoSnackBar(QString::fromUtf8(openingPrefix) + m_menuText + QStringLiteral("..."));
}

void UbahMenuBacaanPageState::cancel()
{
    if (AppScope *scope = AppScope::current())
        scope->get<AppNavigator>()->pop();
}

void UbahMenuBacaanPageState::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void UbahMenuBacaanPageState::save()
{
    if (m_saving)
        return;
    // Raised before the request starts, so the test above stops a second tap while the first is on
    // its way.
    setSaving(true);
    runSave();
}

QCoro::Task<> UbahMenuBacaanPageState::runSave()
{
    QPointer<UbahMenuBacaanPageState> self(this);
    const QString id = jsonTextOr(field(m_reading, "id"), QString());
    HttpResult result;
    try {
        const QString path = QStringLiteral("/admin/menu-readings/") + PathSegment::encode(id) + QStringLiteral("/icon");
        // A reading on its default icon sends an explicit JSON null, so the field is present in
        // either case.
        const JsonBody body { { QStringLiteral("icon"), m_icon ? QJsonValue(*m_icon) : QJsonValue(QJsonValue::Null) } };
        QCoro::Task<HttpResult> sending = menu_admin::send("PUT", path, body);
        result = co_await sending;
    } catch (const InvalidPathSegment &) {
        // A reading without an id cannot be stored.
        result = HttpResult(HttpError(HttpError::Kind::Other, QStringLiteral("bacaan tanpa id")));
    }
    // Once the page has gone there is no message and no pop, which could otherwise close whichever
    // page is on top by then.
    if (!self)
        co_return;
    if (result.isError()) {
        // Only a failure lowers the flag again, so that the user can retry.
        setSaving(false);
        menu_admin::plainSnackBar(QString::fromUtf8(saveFailedPrefix) + menu_admin::errorText(result));
        co_return;
    }
    // The page closes: "Simpan" stays spent until it has gone.
    menu_admin::menuInfoSnackBar(QString::fromUtf8(savedText));
    // The true tells the reading menu to reload its list; cancel() pops without it.
    if (AppScope *scope = AppScope::current())
        scope->get<AppNavigator>()->pop(true);
}
