#pragma once

#include "core/utils/ScreenState.h"
#include "features/group/data/AttendanceRecords.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AlkitabRemoteDataSource;
struct ScriptureVerse;

/// The page of one reading of a group: its prologues or introduction text,
/// its verses and the attendance ("Absen"). Opening the page records the
/// opening with the service, loads the verse ranges of its parts and
/// refreshes the member's archive. "Beritahu Grup" records the attendance
/// (with up to two earlier unattended readings, after the catch-up sheet),
/// posts the attendance line to the group's chat, marks it read and closes
/// the page with true; a finished plan shows the completion page first.
///
/// The page closes through the navigator with true, an open-reading
/// request ({"open_reading": {"type", "id"}}) or nothing.
class ReadingDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap reading READ reading WRITE setReading NOTIFY readingChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY readingChanged)
    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY readingChanged)
    Q_PROPERTY(bool overdue READ overdue WRITE setOverdue NOTIFY readingChanged)
    Q_PROPERTY(QString emoji READ emoji WRITE setEmoji NOTIFY readingChanged)
    Q_PROPERTY(bool hasLeft READ hasLeft WRITE setHasLeft NOTIFY readingChanged)

    /// "Prolog", the menu text (the verse tab, when there is one), "Absen".
    Q_PROPERTY(QStringList tabTitles READ tabTitles NOTIFY readingChanged)
    Q_PROPERTY(bool hasVerseTab READ hasVerseTab NOTIFY readingChanged)
    Q_PROPERTY(int initialTab READ initialTab NOTIFY readingChanged)
    /// The tab shown: the initial one until the member chooses another,
    /// then the chosen one, whatever the reading's updates bring.
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QString menuText READ menuText NOTIFY readingChanged)
    /// The stored prologue texts to show, one card each, line breaks as "<br>".
    Q_PROPERTY(QStringList prologueTexts READ prologueTexts NOTIFY readingChanged)

    Q_PROPERTY(bool isLoadingVerses READ isLoadingVerses NOTIFY versesChanged)
    Q_PROPERTY(QString verseError READ verseError NOTIFY versesChanged)
    /// The verses of all parts, part after part, as the scripture service
    /// sends them ("id", "scripture_book_id", "chapter", "verse", "text", ...).
    Q_PROPERTY(QVariantList verses READ verses NOTIFY versesChanged)
    /// Book id (as text) -> book name, for chapter headings.
    Q_PROPERTY(QVariantMap bookNames READ bookNames NOTIFY versesChanged)

    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY attendanceChanged)
    Q_PROPERTY(bool isAttended READ isAttended NOTIFY attendanceChanged)
    /// When it was attended, "dd MMM yyyy, HH:mm" in English month names.
    Q_PROPERTY(QString attendedAtText READ attendedAtText NOTIFY attendanceChanged)

    /// The catch-up sheet's rows (earlier readings, then this one) and switches.
    Q_PROPERTY(QVariantList catchUpItems READ catchUpItems NOTIFY catchUpChanged)
    Q_PROPERTY(QVariantList catchUpChecked READ catchUpChecked NOTIFY catchUpChanged)
    Q_PROPERTY(bool catchUpAllChecked READ catchUpAllChecked NOTIFY catchUpChanged)
    /// The reading to read first when more than two are still unattended.
    Q_PROPERTY(QVariant readFirstItem READ readFirstItemValue NOTIFY readFirstChanged)

public:
    static constexpr auto completionPage = "features/group/presentation/KhatamScreen.qml";
    static constexpr auto archivePage = "features/alkitab/presentation/screens/ArchiveScreen.qml";
    /// The pause between the success notice and closing the page.
    static constexpr int closeDelayMs = 900;

    explicit ReadingDetailScreenState(QObject *parent = nullptr);
    ~ReadingDetailScreenState() override;

    QVariantMap reading() const { return m_reading; }
    void setReading(const QVariantMap &reading);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId);
    bool overdue() const { return m_overdue; }
    void setOverdue(bool overdue);
    QString emoji() const { return m_emoji; }
    void setEmoji(const QString &emoji);
    bool hasLeft() const { return m_hasLeft; }
    void setHasLeft(bool hasLeft);

    bool isIntroduction() const;
    QStringList tabTitles() const;
    bool hasVerseTab() const;
    bool hasPrologue() const;
    int initialTab() const;
    int currentTab() const { return m_chosenTab.value_or(initialTab()); }
    void setCurrentTab(int tab);
    /// The page shown for tab `tab`: the prologue, the verses and the
    /// attendance always stand in that order, and a reading without a
    /// verse tab skips the verses' page.
    Q_INVOKABLE int pageOfTab(int tab) const;
    QString menuText() const;
    QStringList prologueTexts() const;

    bool isLoadingVerses() const { return m_isLoadingVerses; }
    QString verseError() const { return m_verseError; }
    QVariantList verses() const { return m_verses; }
    QVariantMap bookNames() const;

    bool isSubmitting() const { return m_isSubmitting; }
    bool isAttended() const { return m_isAttended; }
    QString attendedAtText() const;

    QVariantList catchUpItems() const;
    QVariantList catchUpChecked() const;
    bool catchUpAllChecked() const;
    QVariantMap readFirstItem() const { return m_readFirst ? m_readFirst->toVariantMap() : QVariantMap(); }
    QVariant readFirstItemValue() const { return readFirstItem(); }

    /// The reading target: "kata_pengantar_id" or "menu_daily_reading_id",
    /// and the first part's "id" (the reading's own without parts).
    QString targetKey() const;
    QVariant targetId() const;

    /// "Beritahu Grup": asks for confirmation, or goes straight on when the
    /// reading lists earlier unattended readings.
    Q_INVOKABLE void notifyGroup();
    /// "Ya, Beritahu Grup" of the confirmation.
    Q_INVOKABLE void confirmNotify();
    /// A switch of the catch-up sheet.
    Q_INVOKABLE void setCatchUpChecked(int row, bool checked);
    /// The catch-up sheet closed: "Beritahu Grup" (only taken while every
    /// switch is on), "Buka Menu" of row `openRow`, or dismissed (neither).
    Q_INVOKABLE void answerCatchUp(bool confirmed, int openRow);
    /// The read-in-order dialog closed, however: the page asks for that reading.
    Q_INVOKABLE void readFirstClosed();
    /// "Arsip" of the verse tab's menu: the archive page, then a refresh.
    Q_INVOKABLE void openArchive();

    /// The shared book-name cache (tests).
    static QHash<int, QString> &bookNameCache();

Q_SIGNALS:
    void readingChanged();
    void currentTabChanged();
    void versesChanged();
    void attendanceChanged();
    void catchUpChanged();
    void readFirstChanged();
    /// The view shows the confirmation dialog ("Konfirmasi").
    void confirmationRequested();
    /// The view shows the catch-up sheet with `catchUpItems`.
    void catchUpRequested();
    /// The view shows the read-in-order dialog for `readFirstItem`.
    void readFirstRequested();
    /// The page is closing with `result`.
    void finished(const QVariant &result);

protected:
    QCoro::Task<> load() override;

private:
    QCoro::Task<> loadVerses();
    static QCoro::Task<> loadBookNames(std::shared_ptr<AlkitabRemoteDataSource> source, QList<int> bookIds,
                                       QPointer<ReadingDetailScreenState> screen);
    QCoro::Task<> markOpened();
    QCoro::Task<> refreshArchive();
    QCoro::Task<> submit();
    QCoro::Task<> send(QList<PendingReadingItem> confirmed);
    QCoro::Task<> showArchive();
    void setSubmitting(bool submitting);
    void close(const QVariant &result);
    attendance::ChatTextInput chatInput() const;
    PendingReadingItem currentItem() const;
    QVariantList parts() const;

    QVariantMap m_reading;
    QString m_title;
    QString m_groupId;
    bool m_overdue = false;
    QString m_emoji;
    bool m_hasLeft = false;

    bool m_isLoadingVerses = true;
    QString m_verseError;
    QVariantList m_verses;
    QHash<int, QString> m_bookNames;

    bool m_isSubmitting = false;
    bool m_isAttended = false;
    std::optional<QDateTime> m_attendedAt;

    QList<PendingReadingItem> m_pending;
    QList<PendingReadingItem> m_catchUp;
    QList<bool> m_checked;
    std::optional<PendingReadingItem> m_readFirst;
    std::optional<int> m_chosenTab;
    /// The pause after a successful attendance before the page closes.
    QTimer *m_closeTimer = nullptr;
    bool m_closed = false;
};
