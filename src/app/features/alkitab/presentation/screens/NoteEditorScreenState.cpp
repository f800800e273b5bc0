/*
 * Turns the inputs given to the editor into labels, starting texts and a quote, and runs saving,
 * deleting and opening in the reader as coroutines. The methods save, deleteNote and openScripture
 * only start a coroutine and do not wait for its end. The coroutine waits for the archive or the
 * reader, checks that this object still exists, then shows a message or leaves the page. A note
 * passed in supplies the title, the content and the id for deletion; book, chapter, verses and
 * reference are read from their own inputs, so a caller must set those for an existing note too.
 */
#include "NoteEditorScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/alkitab/data/AlkitabRemoteDataSource.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/alkitab/presentation/providers/ReaderJump.h"

#include <QJSValue>

#include <exception>

NoteEditorScreenState::NoteEditorScreenState(QObject *parent)
    : ScreenState(parent)
    , m_archive(AppScope::current()->get<ArchiveNotifier>())
    , m_reader(AppScope::current()->get<AlkitabNotifier>())
{
    // Forwards each state change of the archive, not only a flip of isLoading, so archiveBusy may
    // be read again with the same value.
    connect(m_archive, &ArchiveNotifier::stateChanged, this, &NoteEditorScreenState::archiveBusyChanged);
}

QVariantMap NoteEditorScreenState::noteToVariant(const UserNote &note)
{
    return { { QStringLiteral("id"), note.id },
             { QStringLiteral("bookId"), note.bookId },
             { QStringLiteral("chapter"), note.chapter },
             { QStringLiteral("verses"), note.verses },
             { QStringLiteral("reference"), note.reference },
             { QStringLiteral("title"), note.title },
             { QStringLiteral("content"), note.content } };
}

std::optional<UserNote> NoteEditorScreenState::noteFromVariant(const QVariant &value)
{
    QVariant unwrapped = value;
    // An object written in QML can arrive wrapped in a QJSValue, whose type is not a map;
    // toVariant turns a plain script object into a QVariantMap, so the check below accepts it.
    if (unwrapped.metaType() == QMetaType::fromType<QJSValue>())
        unwrapped = unwrapped.value<QJSValue>().toVariant();
    if (unwrapped.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = unwrapped.toMap();
    UserNote note;
    // A missing key gives an empty text, an empty list or 0 instead of a failure, so a map without
    // an id still counts as an existing note.
    note.id = map.value(QStringLiteral("id")).toString();
    note.bookId = map.value(QStringLiteral("bookId")).toInt();
    note.chapter = map.value(QStringLiteral("chapter")).toString();
    note.verses = map.value(QStringLiteral("verses")).toStringList();
    note.reference = map.value(QStringLiteral("reference")).toString();
    note.title = map.value(QStringLiteral("title")).toString();
    note.content = map.value(QStringLiteral("content")).toString();
    return note;
}

QVariant NoteEditorScreenState::note() const
{
    return m_note ? QVariant(noteToVariant(*m_note)) : QVariant();
}

void NoteEditorScreenState::setNote(const QVariant &value)
{
    const std::optional<UserNote> note = noteFromVariant(value);
    if (note == m_note)
        return;
    m_note = note;
    Q_EMIT inputsChanged();
}

void NoteEditorScreenState::setDetailScope(MasterDetailScope *scope)
{
    if (m_detailScope == scope)
        return;
    m_detailScope = scope;
    Q_EMIT inputsChanged();
}

QString NoteEditorScreenState::pageTitle() const
{
    return isExisting() ? QStringLiteral("Edit Catatan") : QStringLiteral("Tambah Catatan");
}

QString NoteEditorScreenState::saveLabel() const
{
    return isExisting() ? QStringLiteral("Simpan Perubahan") : QStringLiteral("Simpan");
}

QString NoteEditorScreenState::initialTitle() const
{
    return m_note ? m_note->title : m_reference;
}

QString NoteEditorScreenState::initialContent() const
{
    return m_note ? m_note->content : QString();
}

bool NoteEditorScreenState::archiveBusy() const
{
    return m_archive && m_archive->state().isLoading;
}

QString NoteEditorScreenState::quoteFrom(const QList<ScriptureVerse> &verses, const QStringList &selected)
{
    QStringList lines;
    for (const ScriptureVerse &verse : verses) {
        // Verse numbers are compared as whole texts: with 5 and 3 selected, the lines come out as
        // 3 then 5 if the chapter lists them so, and a number absent from the chapter adds no
        // line.
        if (selected.contains(verse.verse))
            lines.append(verse.verse + QStringLiteral(". ") + verse.text.trimmed());
    }
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<> NoteEditorScreenState::load()
{
    m_shownQuote = m_quoteText;
    Q_EMIT quoteChanged();
    if (!m_quoteText.isEmpty() || m_verses.isEmpty())
        co_return;

    // The page can be destroyed while the request runs; this pointer then becomes null, and no
    // member may be touched after the wait.
    QPointer<NoteEditorScreenState> self(this);
    m_quoteLoading = true;
    Q_EMIT quoteChanged();
    // Copied before the wait, so a later change of the verses input cannot mix with the chapter
    // being fetched.
    const QStringList selected = m_verses;
    try {
        QCoro::Task<QList<ScriptureVerse>> call =
                AppScope::current()->get<AlkitabRemoteDataSource>()->getVerses(m_bookId, m_chapter);
        const QList<ScriptureVerse> verses = co_await call;
        if (!self)
            co_return;
        self->m_shownQuote = quoteFrom(verses, selected);
    } catch (const std::exception &) {
        // Without its quote the note is still fine to edit.
        if (!self)
            co_return;
    }
    self->m_quoteLoading = false;
    Q_EMIT self->quoteChanged();
}

void NoteEditorScreenState::save(const QString &title, const QString &content)
{
    saveNote(title, content);
}

void NoteEditorScreenState::deleteNote()
{
    removeNote();
}

void NoteEditorScreenState::openScripture()
{
    openInReader();
}

void NoteEditorScreenState::cancel()
{
    close(QVariant());
}

void NoteEditorScreenState::close(const QVariant &result)
{
    // The scope is used only while it has a detail page open; otherwise the editor is taken to be
    // a page of the navigator.
    if (m_detailScope && m_detailScope->detailPage())
        m_detailScope->closeDetail(result);
    else
        AppScope::current()->get<AppNavigator>()->pop(result);
}

void NoteEditorScreenState::finish()
{
    if (!m_embedded)
        close(true);
}

// Takes its texts by value because the coroutine can outlive the call from save, whose references
// may be gone after the first wait.
QCoro::Task<> NoteEditorScreenState::saveNote(QString title, QString content)
{
    const QString trimmedTitle = title.trimmed();
    const QString trimmedContent = content.trimmed();
    if (trimmedTitle.isEmpty()) {
        ScreenMessages::plain(QStringLiteral("Judul catatan tidak boleh kosong."));
        co_return;
    }
    if (trimmedContent.isEmpty()) {
        ScreenMessages::plain(QStringLiteral("Isi catatan tidak boleh kosong."));
        co_return;
    }
    if (!m_archive)
        co_return;
    QPointer<NoteEditorScreenState> self(this);
    QCoro::Task<bool> saving =
            m_archive->saveNote(m_bookId, m_chapter, trimmedContent, m_reference, trimmedTitle, m_verses);
    const bool saved = co_await saving;
    if (!self)
        co_return;
    if (saved) {
        const QColor success = AppScope::current()->get<AppTheme>()->successColor();
        ScreenMessages::colored(QStringLiteral("Catatan berhasil disimpan."), success, AppTheme::onFill(success));
        finish();
        co_return;
    }
    // The archive is held weakly and may have vanished during the wait, hence the second check; an
    // empty error text falls back to the fixed message.
    const QString error = m_archive ? m_archive->errorText() : QString();
    ScreenMessages::plain(error.isEmpty() ? QStringLiteral("Gagal menyimpan catatan.") : error);
}

QCoro::Task<> NoteEditorScreenState::removeNote()
{
    // A new note, or one without an id, has nothing stored to delete, so this ends without a
    // message.
    if (!m_note || m_note->id.isEmpty() || !m_archive)
        co_return;
    QPointer<NoteEditorScreenState> self(this);
    const QString id = m_note->id;
    QCoro::Task<bool> deleting = m_archive->deleteNote(id);
    const bool deleted = co_await deleting;
    if (!self)
        co_return;
    if (deleted) {
        const ColorScheme colors = AppScope::current()->get<AppTheme>()->colors();
        ScreenMessages::colored(QStringLiteral("Catatan berhasil dihapus."), colors.error, colors.onError);
        finish();
        co_return;
    }
    const QString error = m_archive ? m_archive->errorText() : QString();
    ScreenMessages::plain(error.isEmpty() ? QStringLiteral("Gagal menghapus catatan.") : error);
}

QCoro::Task<> NoteEditorScreenState::openInReader()
{
    if (!m_reader)
        co_return;
    QPointer<NoteEditorScreenState> self(this);
    std::optional<QString> target;
    // The first verse in input order is the target: 4, 5, 6 leads to 4. Without verses the target
    // stays unset.
    if (!m_verses.isEmpty())
        target = m_verses.first();
    QCoro::Task<bool> moving = ReaderJump::open(m_reader, m_bookId, m_chapter, target);
    const bool moved = co_await moving;
    if (!self)
        co_return;
    if (moved)
        AppScope::current()->get<AppNavigator>()->popToFirst();
    else
        ScreenMessages::plain(QString::fromUtf8(ReaderJump::noBooksText));
}
