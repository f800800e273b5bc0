/*
 * Turns the archive state held by the shared notifier into rows and flags for QML. Nothing is
 * cached: a read walks the current state again. A single change signal serves all the properties,
 * so a state change and a new note id alike make bindings re-read the lists. Once the notifier is
 * gone, the lists come back empty and the flags false.
 */
#include "ArchiveLists.h"

#include "NoteEditorScreenState.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"

ArchiveLists::ArchiveLists(QObject *parent)
    : QObject(parent)
    , m_archive(AppScope::current()->get<ArchiveNotifier>())
{
    connect(m_archive, &ArchiveNotifier::stateChanged, this, &ArchiveLists::changed);
}

void ArchiveLists::setNoteId(const QString &id)
{
    // Setting the same id again stays silent, which spares the views a rebuild of all their rows.
    if (id == m_noteId)
        return;
    m_noteId = id;
    Q_EMIT changed();
}

bool ArchiveLists::showsOnlyProgress() const
{
    if (!m_archive)
        return false;
    const ArchiveState &state = m_archive->state();
    return state.isLoading && state.highlights.isEmpty() && state.notes.isEmpty() && state.history.isEmpty();
}

bool ArchiveLists::showsProgressBar() const
{
    // One filled list is enough: loading with one note and no highlights or history gives the bar.
    return m_archive && m_archive->state().isLoading && !showsOnlyProgress();
}

QColor ArchiveLists::highlightColor(const QString &color)
{
    bool ok = false;
    // Base 10 is fixed, so "4294961979" gives 0xFFFFEB3B, while "#FFEB3B" fails to parse and takes
    // the fallback. fromRgba keeps the alpha byte, which the plain QRgb constructor would ignore.
    const quint32 argb = color.toUInt(&ok, 10);
    return QColor::fromRgba(ok ? argb : fallbackColor);
}

QVariantList ArchiveLists::highlights() const
{
    QVariantList rows;
    if (!m_archive)
        return rows;
    for (const UserHighlight &highlight : m_archive->state().highlights) {
        rows.append(QVariantMap { { QStringLiteral("reference"), highlight.reference },
                                  { QStringLiteral("color"), highlightColor(highlight.color) } });
    }
    return rows;
}

QVariantList ArchiveLists::notes() const
{
    QVariantList rows;
    if (!m_archive)
        return rows;
    for (const UserNote &note : m_archive->state().notes) {
        rows.append(QVariantMap { { QStringLiteral("id"), note.id },
                                  { QStringLiteral("title"), note.title },
                                  { QStringLiteral("reference"), note.reference },
                                  { QStringLiteral("content"), note.content } });
    }
    return rows;
}

QVariantList ArchiveLists::history() const
{
    QVariantList rows;
    if (!m_archive)
        return rows;
    for (const UserReadingHistory &entry : m_archive->state().history) {
        // A missing and an empty name are treated alike: chapter "3" then reads "Kitab Pasal 3".
        const QString book = entry.name && !entry.name->isEmpty() ? *entry.name : QStringLiteral("Kitab");
        rows.append(QVariantMap { { QStringLiteral("title"), book + QStringLiteral(" Pasal ") + entry.chapter } });
    }
    return rows;
}

QVariant ArchiveLists::noteById(const QString &id) const
{
    if (m_archive) {
        for (const UserNote &note : m_archive->state().notes) {
            if (note.id == id)
                return NoteEditorScreenState::noteToVariant(note);
        }
    }
    return QVariant();
}
