/*
 * Moves a reader by awaiting its book selection, then its chapter selection, and setting the verse
 * last.
 */
#include "ReaderJump.h"

#include "AlkitabNotifier.h"

#include <QPointer>

namespace ReaderJump {

std::optional<ScriptureBook> bookFor(const AlkitabState &state, int bookId)
{
    for (const ScriptureBook &book : state.books) {
        if (book.id == bookId)
            return book;
    }
    if (state.books.isEmpty())
        return std::nullopt;
    return state.books.first();
}

// `chapter` and `targetVerse` are taken by value, so the suspended coroutine owns them and no
// caller's string has to outlive the waits.
QCoro::Task<bool> open(AlkitabNotifier *reader, int bookId, QString chapter, std::optional<QString> targetVerse)
{
    // Turns null if the reader is deleted during a wait, hence the test after each co_await.
    QPointer<AlkitabNotifier> guard(reader);
    if (!guard)
        co_return false;
    if (guard->state().books.isEmpty()) {
        QCoro::Task<> loading = guard->fetchTypes();
        co_await loading;
        if (!guard)
            co_return false;
    }
    const std::optional<ScriptureBook> book = bookFor(guard->state(), bookId);
    if (!book)
        co_return false;
    QCoro::Task<> selectingBook = guard->selectBook(*book);
    co_await selectingBook;
    if (!guard)
        co_return false;
    QCoro::Task<> selectingChapter = guard->selectChapter(chapter);
    co_await selectingChapter;
    if (!guard)
        co_return false;
    if (targetVerse)
        guard->setTargetVerse(*targetVerse);
    co_return true;
}

} // namespace ReaderJump
