#pragma once

#include "core/layout/MasterDetailScope.h"
#include "core/utils/ScreenState.h"
#include "features/alkitab/data/ArchiveRecords.h"
#include "features/alkitab/data/ScriptureRecords.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AlkitabNotifier;
class ArchiveNotifier;

/// The note editor: writes a note on verses of one chapter (a title, the
/// quoted verses, free text), edits or deletes an existing note, and opens
/// an existing note's verses in the reader.
///
/// The caller sets the inputs before the page is complete. An existing note
/// travels as a map (see `noteToVariant`); null or undefined means a new
/// note. As a page the editor closes itself with true after a successful
/// save or deletion; embedded (in the archive's detail pane) it never
/// closes itself.
class NoteEditorScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int bookId MEMBER m_bookId NOTIFY inputsChanged)
    Q_PROPERTY(QString chapter MEMBER m_chapter NOTIFY inputsChanged)
    Q_PROPERTY(QStringList verses MEMBER m_verses NOTIFY inputsChanged)
    Q_PROPERTY(QString reference MEMBER m_reference NOTIFY inputsChanged)
    Q_PROPERTY(QString quoteText MEMBER m_quoteText NOTIFY inputsChanged)
    Q_PROPERTY(QVariant note READ note WRITE setNote NOTIFY inputsChanged)
    Q_PROPERTY(bool embedded MEMBER m_embedded NOTIFY inputsChanged)
    /// The master-detail layout that shows the editor, when one does: a
    /// detail page it opened is closed through it, so it learns the result.
    Q_PROPERTY(MasterDetailScope *detailScope READ detailScope WRITE setDetailScope NOTIFY inputsChanged)

    Q_PROPERTY(bool isExisting READ isExisting NOTIFY inputsChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString initialTitle READ initialTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString initialContent READ initialContent NOTIFY inputsChanged)
    Q_PROPERTY(QString shownQuote READ shownQuote NOTIFY quoteChanged)
    Q_PROPERTY(bool quoteLoading READ quoteLoading NOTIFY quoteChanged)
    Q_PROPERTY(bool archiveBusy READ archiveBusy NOTIFY archiveBusyChanged)
public:
    explicit NoteEditorScreenState(QObject *parent = nullptr);

    /// The map in which a note travels to the editor: "id", "bookId",
    /// "chapter", "verses" (list of texts), "reference", "title", "content".
    static QVariantMap noteToVariant(const UserNote &note);
    /// The note in such a map; nothing for null, undefined or anything but a map.
    static std::optional<UserNote> noteFromVariant(const QVariant &value);

    QVariant note() const;
    void setNote(const QVariant &value);
    MasterDetailScope *detailScope() const { return m_detailScope; }
    void setDetailScope(MasterDetailScope *scope);

    bool isExisting() const { return m_note.has_value(); }
    QString pageTitle() const;
    QString saveLabel() const;
    /// The note's title (even an empty one), or the reference for a new note.
    QString initialTitle() const;
    QString initialContent() const;
    QString shownQuote() const { return m_shownQuote; }
    bool quoteLoading() const { return m_quoteLoading; }
    /// A save, a deletion or an archive reload runs.
    bool archiveBusy() const;

    /// "Simpan" / "Simpan Perubahan" with the fields as typed.
    Q_INVOKABLE void save(const QString &title, const QString &content);
    /// "Hapus Catatan" confirmed.
    Q_INVOKABLE void deleteNote();
    /// "Buka Ayat".
    Q_INVOKABLE void openScripture();
    /// "Batal" or the back button: closes the page without a result.
    Q_INVOKABLE void cancel();

    QCoro::Task<> saveNote(QString title, QString content);
    QCoro::Task<> removeNote();
    QCoro::Task<> openInReader();

    /// The quote from the chapter's verses: each selected verse (in reply
    /// order) as "<number>. <text>", one per line.
    static QString quoteFrom(const QList<ScriptureVerse> &verses, const QStringList &selected);

Q_SIGNALS:
    void inputsChanged();
    void quoteChanged();
    void archiveBusyChanged();

protected:
    QCoro::Task<> load() override;

private:
    /// As a page: closes it with `result`. Embedded: nothing.
    void finish();
    void close(const QVariant &result);

    int m_bookId = 0;
    QString m_chapter;
    QStringList m_verses;
    QString m_reference;
    QString m_quoteText;
    std::optional<UserNote> m_note;
    bool m_embedded = false;
    QPointer<MasterDetailScope> m_detailScope;

    QString m_shownQuote;
    bool m_quoteLoading = false;
    QPointer<ArchiveNotifier> m_archive;
    QPointer<AlkitabNotifier> m_reader;
};
