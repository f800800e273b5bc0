#pragma once

#include "AlkitabState.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class AlkitabNotifier;

/// How other screens move the reader to a place they show (a highlight, a
/// note, a history entry, a search result): the book, then the chapter,
/// then optionally the verse to scroll to, each step awaited.
namespace ReaderJump {

/// What a screen shows when `open` found no book to select.
inline constexpr auto noBooksText = "Daftar kitab belum dapat dimuat. Coba lagi nanti.";

/// The book with `bookId` among the reader's loaded books; when none has
/// it, the first loaded book; nothing when no book is loaded at all.
std::optional<ScriptureBook> bookFor(const AlkitabState &state, int bookId);

/// Selects the book for `bookId` (waiting until its first chapter has
/// loaded), then `chapter` (waiting for its verses), then sets
/// `targetVerse` when given. When the reader holds no books yet (it never
/// loaded a version, or that load failed) it loads the versions once first.
/// False, with the reader untouched, when there is still no book to select.
QCoro::Task<bool> open(AlkitabNotifier *reader, int bookId, QString chapter,
                       std::optional<QString> targetVerse = std::nullopt);

} // namespace ReaderJump
