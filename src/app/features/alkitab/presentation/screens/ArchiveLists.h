#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ArchiveNotifier;

/// What the archive page and its parts show of the archive state: the
/// three lists as rows and the progress indicators. Any number of these
/// may watch the same state (the page, its note list, its note detail).
class ArchiveLists : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsOnlyProgress READ showsOnlyProgress NOTIFY changed)
    Q_PROPERTY(bool showsProgressBar READ showsProgressBar NOTIFY changed)
    Q_PROPERTY(QVariantList highlights READ highlights NOTIFY changed)
    Q_PROPERTY(QVariantList notes READ notes NOTIFY changed)
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)
    /// The id of the note that `note` follows.
    Q_PROPERTY(QString noteId READ noteId WRITE setNoteId NOTIFY changed)
    /// The first note with `noteId`, as `noteById` gives it.
    Q_PROPERTY(QVariant note READ note NOTIFY changed)
public:
    /// The dot colour of a highlight whose colour is not a decimal ARGB value.
    static constexpr quint32 fallbackColor = 0xFFFFEB3B;

    explicit ArchiveLists(QObject *parent = nullptr);

    /// A reload runs and all three lists are empty.
    bool showsOnlyProgress() const;
    /// A reload runs over lists already held.
    bool showsProgressBar() const;
    /// Per highlight, in state order: "reference" and "color".
    QVariantList highlights() const;
    /// Per note, in state order: "id", "title", "reference" and "content".
    QVariantList notes() const;
    /// Per history entry, newest first: "title" ("<book> Pasal <chapter>").
    QVariantList history() const;

    QString noteId() const { return m_noteId; }
    void setNoteId(const QString &id);
    QVariant note() const { return noteById(m_noteId); }

    /// A highlight's colour text read as a decimal ARGB value.
    static QColor highlightColor(const QString &color);

    /// The first note with `id`, as the note editor takes it; undefined when none has it.
    Q_INVOKABLE QVariant noteById(const QString &id) const;

Q_SIGNALS:
    void changed();

private:
    QPointer<ArchiveNotifier> m_archive;
    QString m_noteId;
};
