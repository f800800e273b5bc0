#pragma once

#include "core/utils/ScreenState.h"
#include "features/alkitab/data/AlkitabRemoteDataSource.h"

#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// "Ubah Menu Bacaan Harian": one day of the reading menu. It shows the
/// day's icon and menu text, and its passage as a first and a last book,
/// chapter and verse picked from the scripture's books (version 1). Every
/// change of the passage writes the menu text anew; "Simpan" stores the
/// icon, and only the icon, and closes the page with true. The menu text
/// and the passage are never sent: they feed "Buka Bacaan" and are dropped
/// with the page.
///
/// Scripture loads run one at a time: while one runs (the form is dimmed)
/// the selectors take no new choice, so a slow answer can never land on a
/// book that was chosen after it.
///
/// A selector whose value is not among its entries (a stored chapter the
/// loaded list lacks) still shows that value as its text; none of its
/// entries is marked until one is chosen.
class UbahMenuBacaanPageState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    /// The day's `MenuReadingItem`, as the reading menu gave it; never written.
    Q_PROPERTY(QVariantMap reading READ reading WRITE setReading NOTIFY readingChanged)

    /// Only a progress indicator: the first load runs and no book is known yet.
    Q_PROPERTY(bool firstLoad READ firstLoad NOTIFY selectorsChanged)
    /// The form stays, dimmed, under a progress indicator.
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY selectorsChanged)

    Q_PROPERTY(QStringList bookNames READ bookNames NOTIFY selectorsChanged)
    Q_PROPERTY(int startBookIndex READ startBookIndex NOTIFY selectorsChanged)
    Q_PROPERTY(QString startBookName READ startBookName NOTIFY selectorsChanged)
    Q_PROPERTY(QStringList startChapters READ startChapters NOTIFY selectorsChanged)
    Q_PROPERTY(QString startChapter READ startChapter NOTIFY selectorsChanged)
    /// The selected entry's index in its list; -1 when the value is none of them.
    Q_PROPERTY(int startChapterIndex READ startChapterIndex NOTIFY selectorsChanged)
    Q_PROPERTY(int startVerseIndex READ startVerseIndex NOTIFY selectorsChanged)
    Q_PROPERTY(int endChapterIndex READ endChapterIndex NOTIFY selectorsChanged)
    Q_PROPERTY(int endVerseIndex READ endVerseIndex NOTIFY selectorsChanged)
    Q_PROPERTY(QStringList startVerses READ startVerses NOTIFY selectorsChanged)
    Q_PROPERTY(QString startVerse READ startVerse NOTIFY selectorsChanged)
    Q_PROPERTY(int endBookIndex READ endBookIndex NOTIFY selectorsChanged)
    Q_PROPERTY(QString endBookName READ endBookName NOTIFY selectorsChanged)
    Q_PROPERTY(QStringList endChapters READ endChapters NOTIFY selectorsChanged)
    Q_PROPERTY(QString endChapter READ endChapter NOTIFY selectorsChanged)
    Q_PROPERTY(QStringList endVerses READ endVerses NOTIFY selectorsChanged)
    Q_PROPERTY(QString endVerse READ endVerse NOTIFY selectorsChanged)

    /// The text of the "Menu Bacaan Harian" field; typing writes it.
    Q_PROPERTY(QString menuText READ menuText WRITE setMenuText NOTIFY menuTextChanged)

    /// The icon shown: the chosen one, else the day's default.
    Q_PROPERTY(QString iconShown READ iconShown NOTIFY iconChanged)
    Q_PROPERTY(QString defaultIcon READ defaultIcon NOTIFY readingChanged)
    Q_PROPERTY(bool hasCustomIcon READ hasCustomIcon NOTIFY iconChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    static constexpr auto loadFailedPrefix = "Gagal memuat data Kitab Suci: ";
    static constexpr auto chaptersFailedPrefix = "Gagal memuat pasal: ";
    static constexpr auto versesFailedPrefix = "Gagal memuat ayat: ";
    static constexpr auto savedText = "Ikon bacaan berhasil disimpan";
    static constexpr auto saveFailedPrefix = "Gagal menyimpan ikon: ";
    static constexpr auto openingPrefix = "Membuka bacaan: ";
    static constexpr int scriptureTypeId = 1;

    explicit UbahMenuBacaanPageState(QObject *parent = nullptr);

    QVariantMap reading() const { return m_reading; }
    void setReading(const QVariantMap &reading);

    bool firstLoad() const { return loading() && m_books.isEmpty(); }
    bool dimmed() const { return loading() && !m_books.isEmpty(); }

    QStringList bookNames() const;
    int startBookIndex() const { return bookIndex(m_start.book); }
    QString startBookName() const { return m_start.book ? m_start.book->name : QString(); }
    QStringList startChapters() const { return m_start.chapters; }
    QString startChapter() const { return m_start.chapter.value_or(QString()); }
    QStringList startVerses() const { return m_start.verses; }
    QString startVerse() const { return m_start.verse.value_or(QString()); }
    int endBookIndex() const { return bookIndex(m_end.book); }
    QString endBookName() const { return m_end.book ? m_end.book->name : QString(); }
    QStringList endChapters() const { return m_end.chapters; }
    QString endChapter() const { return m_end.chapter.value_or(QString()); }
    QStringList endVerses() const { return m_end.verses; }
    QString endVerse() const { return m_end.verse.value_or(QString()); }
    int startChapterIndex() const { return indexIn(m_start.chapters, m_start.chapter); }
    int startVerseIndex() const { return indexIn(m_start.verses, m_start.verse); }
    int endChapterIndex() const { return indexIn(m_end.chapters, m_end.chapter); }
    int endVerseIndex() const { return indexIn(m_end.verses, m_end.verse); }

    QString menuText() const { return m_menuText; }
    void setMenuText(const QString &text);

    QString iconShown() const { return m_icon.value_or(defaultIcon()); }
    /// The day's emoji when "day" is a whole number, else the open book.
    QString defaultIcon() const;
    bool hasCustomIcon() const { return m_icon.has_value(); }
    bool saving() const { return m_saving; }

    /// The menu text of a passage: "Kejadian 1:1", "Kejadian 1:1 - 31",
    /// "Kejadian 1:1 - 2:3" or "Maleakhi 4:6 - Matius 1:1". Books count as
    /// the same by name; chapters and verses compare as texts.
    static QString composeMenuText(const QString &startBook, const QString &startChapter, const QString &startVerse,
                                   const QString &endBook, const QString &endChapter, const QString &endVerse);

    /// A choice of an entry of a selector, by its index in that selector's list.
    Q_INVOKABLE void chooseStartBook(int index);
    Q_INVOKABLE void chooseEndBook(int index);
    Q_INVOKABLE void chooseStartChapter(int index);
    Q_INVOKABLE void chooseEndChapter(int index);
    Q_INVOKABLE void chooseStartVerse(int index);
    Q_INVOKABLE void chooseEndVerse(int index);

    /// The icon sheet's answer: the default icon, or `emoji`. Nothing is sent yet.
    Q_INVOKABLE void applyIconPick(bool useDefault, const QString &emoji);
    /// "Buka Bacaan": announces the passage of the current menu text.
    Q_INVOKABLE void openReading();
    /// "Simpan": stores the icon; closes the page with true once stored. A
    /// tap while a save runs does nothing.
    Q_INVOKABLE void save();
    /// "Batalkan" and the back arrow: closes the page without an answer.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void readingChanged();
    void selectorsChanged();
    void menuTextChanged();
    void iconChanged();
    void savingChanged();

protected:
    QCoro::Task<> load() override;

private:
    /// One end of the passage.
    struct Side
    {
        std::optional<ScriptureBook> book;
        QStringList chapters;
        std::optional<QString> chapter;
        QStringList verses;
        std::optional<QString> verse;
    };

    int bookIndex(const std::optional<ScriptureBook> &book) const;
    static int indexIn(const QStringList &entries, const std::optional<QString> &value)
    {
        return value ? int(entries.indexOf(*value)) : -1;
    }
    QCoro::Task<> changeBook(bool start, ScriptureBook book);
    QCoro::Task<> changeChapter(bool start, QString chapter);
    QCoro::Task<> runSave();
    void chooseVerse(bool start, int index);
    void updateMenuText();
    void setBusy(bool busy);
    void setSaving(bool saving);

    QVariantMap m_reading;
    QList<ScriptureBook> m_books;
    Side m_start;
    Side m_end;
    QString m_menuText;
    std::optional<QString> m_icon;
    bool m_saving = false;
};
