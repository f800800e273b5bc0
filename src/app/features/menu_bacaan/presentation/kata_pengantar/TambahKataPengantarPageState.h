#pragma once

#include "features/menu_bacaan/presentation/kata_pengantar/KataPengantarText.h"
#include "features/menu_bacaan/presentation/widgets/HtmlTextEditingController.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// The state of the introduction text editor: a new text when `item` is
/// empty, otherwise the given record, to change or delete. Holds the icon,
/// the title, the schedule ("H-" days before a group starts) and the
/// formatted content; "Simpan" checks and sends them, "Hapus" deletes the
/// record after the page's confirmation. A successful save or deletion
/// closes the page with true, on which the list loads again.
///
/// Replies that arrive after the page left the navigator's stack are
/// dropped: no message, no navigation.
class TambahKataPengantarPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The record to edit; an empty map for a new text. Set once, when the
    /// page opens: it fills the fields.
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool isEditMode READ isEditMode NOTIFY itemChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY itemChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY itemChanged)
    Q_PROPERTY(QString titleText READ titleText WRITE setTitleText NOTIFY titleTextChanged)
    /// The schedule field's text: empty or a whole number from 1 to 30.
    Q_PROPERTY(QString scheduleText READ scheduleText WRITE setScheduleText NOTIFY scheduleTextChanged)
    /// The chosen emoji; empty when none (the default open book).
    Q_PROPERTY(QString icon READ icon NOTIFY iconChanged)
    /// What the icon row shows: the chosen emoji or the open book.
    Q_PROPERTY(QString iconEmoji READ iconEmoji NOTIFY iconChanged)
    Q_PROPERTY(bool hasCustomIcon READ hasCustomIcon NOTIFY iconChanged)
    Q_PROPERTY(QString defaultIcon READ defaultIcon CONSTANT)
    /// What the title may hold: 150 code units, or all of an opened
    /// record's longer title, which is shown whole.
    Q_PROPERTY(int maxTitleLength READ maxTitleLength NOTIFY maxTitleLengthChanged)
    /// The content's model, shared by the toolbar and the field.
    Q_PROPERTY(HtmlTextEditingController *prologueController READ prologueController CONSTANT)
    /// A save or a deletion runs: the save button shows its progress.
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    static constexpr auto missingInputText = "Judul, jadwal kirim, dan isi tidak boleh kosong";
    static constexpr int missingInputDurationMs = 4000;
    static constexpr auto createdText = "Berhasil menyimpan kata pengantar";
    static constexpr auto updatedText = "Berhasil memperbarui kata pengantar";
    static constexpr auto deletedText = "Berhasil menghapus kata pengantar";

    explicit TambahKataPengantarPageState(QObject *parent = nullptr);

    QVariantMap item() const { return m_item; }
    void setItem(const QVariantMap &item);
    /// `_isEditMode`: a record was given.
    bool isEditMode() const { return !m_item.isEmpty(); }
    QString pageTitle() const;
    QString saveLabel() const;

    QString titleText() const { return m_title; }
    /// An edit: text beyond `maxTitleLength` is cut off, never inside a
    /// character of two code units.
    void setTitleText(const QString &title);
    QString scheduleText() const { return m_schedule; }
    /// A text the field may not hold is refused: the schedule stays.
    void setScheduleText(const QString &schedule);

    QString icon() const { return m_icon; }
    QString iconEmoji() const;
    bool hasCustomIcon() const { return !m_icon.isEmpty(); }
    QString defaultIcon() const;
    int maxTitleLength() const;

    HtmlTextEditingController *prologueController() const { return m_prologueController; }
    bool saving() const { return m_saving; }

    /// The icon sheet's choice: the default icon, or `emoji`.
    Q_INVOKABLE void applyIconPick(bool useDefault, const QString &emoji);

    /// "Simpan": checks the input, then creates or updates the record.
    Q_INVOKABLE void save();
    /// "Ya, Hapus" in the confirmation: deletes the record.
    Q_INVOKABLE void deleteConfirmed();
    /// Whether "Hapus" may ask now: an existing record and nothing running.
    Q_INVOKABLE bool canDelete() const { return isEditMode() && !m_saving; }

    /// `_saveData` and the deletion, awaitable (tests).
    QCoro::Task<> saveData();
    QCoro::Task<> deleteData();

Q_SIGNALS:
    void itemChanged();
    void titleTextChanged();
    void maxTitleLengthChanged();
    void scheduleTextChanged();
    void iconChanged();
    void savingChanged();

private:
    /// The page is still on the navigator's stack.
    bool shown() const;
    void setSaving(bool saving);
    QString recordPath() const;

    QVariantMap m_item;
    QString m_title;
    int m_maxTitleLength = kata_pengantar::maxTitleLength;
    QString m_schedule;
    QString m_icon;
    HtmlTextEditingController *m_prologueController;
    bool m_saving = false;
};
