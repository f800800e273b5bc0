#pragma once

#include "features/alkitab/data/ArchiveRecords.h"
#include "features/alkitab/data/ScriptureRecords.h"
#include "features/alkitab/presentation/ReaderText.h"
#include "features/alkitab/presentation/VerseSelectionActions.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

class AppTheme;
class ArchiveNotifier;
class QTextDocument;
class ReaderSettingsNotifier;

/// What a reading's verse flow writes about a selection: a reading may run
/// over several chapters, so a verse is named by book, chapter and number.
namespace ReadingVerseText {

/// "<abbr> <chapter>:<runs>": the abbreviation of the first verse of that
/// book (of the first verse when none is); empty for an empty selection.
QString reference(const QList<ScriptureVerse> &verses, int bookId, const QString &chapter,
                  const QStringList &selected);
/// The selected verses' trimmed texts in number order, joined by spaces,
/// then " (<reference>)"; empty for an empty selection.
QString shareText(const QList<ScriptureVerse> &verses, int bookId, const QString &chapter,
                  const QStringList &selected);
/// One line per selected verse, in reading order: "<number>. <text>".
QString quoteText(const QList<ScriptureVerse> &verses, int bookId, const QString &chapter,
                  const QStringList &selected);
/// The colour of the first highlight of the verse's book and chapter that
/// holds it; none when there is none or that one's colour is no number
/// (decimal, or hexadecimal after "0x").
std::optional<QColor> highlightColor(const QList<UserHighlight> &highlights, const ScriptureVerse &verse);

} // namespace ReadingVerseText

/// The verses of a reading as one text flow (paragraphs or a list, as the
/// reader settings say), under chapter headings, with the user's highlights,
/// and the selection of verses of one chapter with its actions.
class VerseViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The verse records: a `QList<ScriptureVerse>` handed on from C++, or a
    /// list of verse objects as the service sends them.
    Q_PROPERTY(QVariant verses READ versesValue WRITE setVersesValue NOTIFY versesChanged)
    /// Book id (as text) to book name; books it lacks are named by their abbreviation.
    Q_PROPERTY(QVariantMap bookNames READ bookNamesValue WRITE setBookNamesValue NOTIFY versesChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY contentChanged)
    Q_PROPERTY(QString errorText READ errorText WRITE setErrorText NOTIFY contentChanged)
    /// "loading", "error", "empty" or "text".
    Q_PROPERTY(QString contentState READ contentState NOTIFY contentChanged)
    Q_PROPERTY(bool listMode READ listMode NOTIFY documentChanged)
    Q_PROPERTY(QColor fontColor READ fontColor NOTIFY documentChanged)
    Q_PROPERTY(QStringList selectedVerses READ selectedVerses NOTIFY selectionChanged)
    Q_PROPERTY(int selectedBookId READ selectedBookId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedChapter READ selectedChapter NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionReference READ selectionReference NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList palette READ palette CONSTANT)
    /// The verse the keyboard stands on (an index into the verses, -1 for none).
    Q_PROPERTY(int focusIndex READ focusIndex NOTIFY focusChanged)
    Q_PROPERTY(QString focusLabel READ focusLabel NOTIFY focusChanged)
public:
    static constexpr int copiedMessageMs = 1000;
    static constexpr int signInMessageMs = 4000;

    explicit VerseViewState(QObject *parent = nullptr);
    ~VerseViewState() override;

    QVariant versesValue() const;
    void setVersesValue(const QVariant &value);
    void setVerseList(const QList<ScriptureVerse> &verses);
    const QList<ScriptureVerse> &verseList() const { return m_verses; }
    QVariantMap bookNamesValue() const;
    void setBookNamesValue(const QVariantMap &names);
    void setBookNameMap(const QHash<int, QString> &names);

    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &text);
    QString contentState() const;
    bool listMode() const;
    QColor fontColor() const;

    QStringList selectedVerses() const { return m_selected; }
    int selectedBookId() const { return m_selectedBookId.value_or(-1); }
    QString selectedChapter() const { return m_selectedChapter.value_or(QString()); }
    QString selectionReference() const;
    QString shareText() const;
    QVariantList palette() const;
    int focusIndex() const { return m_focusIndex; }
    QString focusLabel() const;


    /// The text element's document: the verses are laid out in it.
    Q_INVOKABLE void attachDocument(QQuickTextDocument *document);
    QTextDocument *document() const { return m_document; }

    /// A tap at (x, y) in document coordinates: in the list any part of a
    /// verse's entry toggles it, in paragraphs its text does.
    Q_INVOKABLE void tapAt(double x, double y);
    Q_INVOKABLE QString linkAt(double x, double y) const;
    /// Toggles the verse at `index` of the verses.
    Q_INVOKABLE void toggleVerse(int index);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void copySelection();
    Q_INVOKABLE void shareSelection();
    Q_INVOKABLE void writeNote();
    Q_INVOKABLE void highlight(int paletteIndex);
    Q_INVOKABLE void eraseHighlight();

    /// Moves the keyboard's verse `step` verses on (the first move lands on
    /// the first verse).
    Q_INVOKABLE void moveFocus(int step);
    Q_INVOKABLE void toggleFocus();
    /// The band the verse at `index` covers, in document coordinates; empty
    /// when it is not laid out.
    Q_INVOKABLE QRectF verseBounds(int index) const;
    /// The dashed underlines of the selected verses, in text coordinates
    /// ({x, y, width, color} each).
    Q_INVOKABLE QVariantList selectionUnderlines() const;
    /// Where the wheel takes the text: at once, so that nothing is still
    /// moving when the next tap comes.
    Q_INVOKABLE double wheelScrolled(double contentY, double contentHeight, double viewHeight, double angleDelta,
                                     double pixelDelta) const;

Q_SIGNALS:
    void versesChanged();
    void contentChanged();
    void documentChanged();
    void selectionChanged();
    void focusChanged();

private:
    void rebuildDocument();
    bool isSelected(const ScriptureVerse &verse) const;
    VerseSelection selection() const;
    void setFocusIndex(int index);

    QPointer<ArchiveNotifier> m_archive;
    QPointer<ReaderSettingsNotifier> m_settings;
    VerseSelectionActions *m_selectionActions = nullptr;
    QPointer<AppTheme> m_theme;
    QPointer<QTextDocument> m_document;

    QList<ScriptureVerse> m_verses;
    QHash<int, QString> m_bookNames;
    QList<ParagraphBlock> m_blocks;
    bool m_loading = false;
    QString m_errorText;
    QStringList m_selected;
    std::optional<int> m_selectedBookId;
    std::optional<QString> m_selectedChapter;
    int m_focusIndex = -1;
};
