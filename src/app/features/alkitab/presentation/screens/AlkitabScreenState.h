#pragma once

#include "core/layout/FoldState.h"
#include "core/utils/ScreenState.h"
#include "features/alkitab/data/ArchiveRecords.h"
#include "features/alkitab/presentation/VerseSelectionActions.h"

#include <QColor>
#include <QPointer>
#include <QQuickTextDocument>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AlkitabNotifier;
class AppTheme;
class ArchiveNotifier;
class QTextDocument;
namespace VerseDocument {
class PartBuild;
}
class ReaderSettingsNotifier;

/// The reader page "/alkitab": what it shows (the choosers, the content
/// state, the chapter as one text flow), the verse selection and its
/// actions, the scroll anchor, and the split around a hinge. The version,
/// book and chapter live in the app-wide reader state, so they survive the
/// page; the selection and the scroll position do not.
class AlkitabScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // Choosers and chapter steps.
    Q_PROPERTY(QStringList typeNames READ typeNames NOTIFY readerChanged)
    Q_PROPERTY(QStringList bookNames READ bookNames NOTIFY readerChanged)
    Q_PROPERTY(QStringList chapterLabels READ chapterLabels NOTIFY readerChanged)
    Q_PROPERTY(QStringList chapters READ chapters NOTIFY readerChanged)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY readerChanged)
    Q_PROPERTY(int bookIndex READ bookIndex NOTIFY readerChanged)
    Q_PROPERTY(int chapterIndex READ chapterIndex NOTIFY readerChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY readerChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY readerChanged)
    Q_PROPERTY(QString title READ title NOTIFY layoutChanged)
    // "lists", "verses" (loading), "error", "empty" or "text".
    Q_PROPERTY(QString contentState READ contentState NOTIFY readerChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY readerChanged)
    Q_PROPERTY(bool listMode READ listMode NOTIFY documentChanged)
    // Selection.
    Q_PROPERTY(QStringList selectedVerses READ selectedVerses NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionReference READ selectionReference NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList palette READ palette CONSTANT)
    Q_PROPERTY(bool floatingButtonsShown READ floatingButtonsShown NOTIFY layoutChanged)
    // Window situation.
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowChanged)
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY windowChanged)
    Q_PROPERTY(bool cover READ cover NOTIFY layoutChanged)
    // "flat", "book" or "tabletop".
    Q_PROPERTY(QString posture READ posture NOTIFY layoutChanged)
    Q_PROPERTY(QRectF hinge READ hinge NOTIFY layoutChanged)
    // Scroll anchor: the item at the top of the text.
    Q_PROPERTY(int anchorIndex READ anchorIndex NOTIFY anchorChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY documentChanged)
    // Tabletop font slider.
    Q_PROPERTY(double fontSliderValue READ fontSliderValue NOTIFY fontChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY fontChanged)
    Q_PROPERTY(QString fontSizeLabel READ fontSizeLabel NOTIFY fontChanged)
    Q_PROPERTY(QColor fontColor READ fontColor NOTIFY documentChanged)
    // The verse the keyboard stands on and what a screen reader says of it.
    Q_PROPERTY(QString focusVerse READ focusVerse NOTIFY focusVerseChanged)
    Q_PROPERTY(QString focusVerseLabel READ focusVerseLabel NOTIFY focusVerseChanged)
    // The family of the cross-reference text, made ready for use.
    Q_PROPERTY(QString referenceFontFamily READ referenceFontFamily CONSTANT)
public:
    static constexpr double minimumSliderSize = 12;
    static constexpr double maximumSliderSize = 32;
    static constexpr int targetScrollMs = 500;
    static constexpr int copiedMessageMs = 1000;

    explicit AlkitabScreenState(QObject *parent = nullptr);
    ~AlkitabScreenState() override;

    /// Tests put a fold state in place of the platform's (which is always flat
    /// on the desktop); an empty function restores it.
    static void setFoldSourceForTesting(std::function<FoldState()> source);

    QStringList typeNames() const;
    QStringList bookNames() const;
    QStringList chapterLabels() const;
    QStringList chapters() const;
    int typeIndex() const;
    int bookIndex() const;
    int chapterIndex() const;
    bool hasNext() const;
    bool hasPrevious() const;
    QString title() const;
    QString contentState() const;
    QString errorText() const;
    bool listMode() const;

    QStringList selectedVerses() const { return m_selected; }
    QString selectionReference() const;
    QString shareText() const;
    QVariantList palette() const;
    bool floatingButtonsShown() const;

    double windowWidth() const { return m_windowWidth; }
    double windowHeight() const { return m_windowHeight; }
    void setWindowWidth(double width);
    void setWindowHeight(double height);
    bool cover() const;
    QString posture() const;
    QRectF hinge() const { return m_fold.hinge.value_or(QRectF()); }

    int anchorIndex() const { return m_anchorIndex; }
    int itemCount() const { return int(m_itemBlocks.size()); }
    double fontSliderValue() const;
    double fontSize() const;
    QString fontSizeLabel() const;
    QColor fontColor() const;
    QString focusVerse() const { return m_focusVerse; }
    QString focusVerseLabel() const;
    static QString referenceFontFamily();

    /// The text element's document: the chapter is laid out in it.
    Q_INVOKABLE void attachDocument(QQuickTextDocument *document);
    QTextDocument *document() const { return m_document; }
    /// Whether the whole chapter is in the document: a chapter shown afresh
    /// comes in parts, one per frame, what is in view first.
    bool textComplete() const;

    Q_INVOKABLE void chooseType(int index);
    Q_INVOKABLE void chooseBook(int index);
    Q_INVOKABLE void chooseChapter(int index);
    Q_INVOKABLE void showVerses();
    Q_INVOKABLE void nextChapter();
    Q_INVOKABLE void previousChapter();

    /// A tap on the text at (x, y) in document coordinates: a verse's text
    /// toggles it (in the list, any part of its item does), a
    /// cross-reference marker asks for its dialog.
    Q_INVOKABLE void tapAt(double x, double y);
    /// The link under (x, y) in document coordinates; empty when none.
    Q_INVOKABLE QString linkAt(double x, double y) const;
    Q_INVOKABLE void toggleSelection(const QString &verse);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void copySelection();
    /// Copies the text marked from `start` to `end` (a text selection, not
    /// a verse selection) without its cross-reference markers.
    Q_INVOKABLE void copyText(int start, int end) const;
    Q_INVOKABLE void shareSelection();
    Q_INVOKABLE void writeNote();
    Q_INVOKABLE void highlight(int paletteIndex);
    Q_INVOKABLE void eraseHighlight();
    Q_INVOKABLE void openArchive();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void setFontSize(double size);

    /// Moves the keyboard's verse `step` verses on; the first move starts at
    /// the first verse of the item at the top of the text.
    Q_INVOKABLE void moveFocusVerse(int step);
    /// Selects or unselects the keyboard's verse.
    Q_INVOKABLE void toggleFocusVerse();
    /// The band a verse's text covers, in text coordinates, across the
    /// text's width; empty when the verse is not shown.
    Q_INVOKABLE QRectF verseBounds(const QString &verse) const;
    /// The dashed underlines of the selected verses, in text coordinates
    /// ({x, y, width, color} each).
    Q_INVOKABLE QVariantList selectionUnderlines() const;

    /// The space left and right of the text in a view `width` wide at font
    /// size `fontSize`: the lines keep to a comfortable column, centred in a
    /// wide view.
    Q_INVOKABLE static double textSideSpace(double width, double fontSize);
    /// Where the wheel takes the text (see `ReaderText::wheelScrolled`):
    /// the text moves at once, so nothing is still moving when the next
    /// tap comes.
    Q_INVOKABLE double wheelScrolled(double contentY, double contentHeight, double viewHeight, double angleDelta,
                                     double pixelDelta) const;

    /// Top of an item in text coordinates; -1 when there is no such item.
    Q_INVOKABLE double itemTop(int index) const;
    /// The text's visible band moved: the first item in view becomes the anchor.
    Q_INVOKABLE void viewportMoved(double top, double height);
    /// The window position of the posture body's top-left corner.
    Q_INVOKABLE void setBodyOrigin(double x, double y);
    /// The split of the book posture for a body `width` wide.
    Q_INVOKABLE QVariantMap bookSplit(double width) const;
    /// The split of the tabletop posture for a body `height` high.
    Q_INVOKABLE QVariantMap tabletopSplit(double height) const;
    /// Reads the fold state again (the platform reported a change).
    Q_INVOKABLE void refreshFold();

    /// "<abbr> <chapter>:<verse>" of a verse of the chapter shown.
    Q_INVOKABLE QString referencePlace(const QString &verse) const;
    /// The cross-reference text of a verse of the chapter shown.
    Q_INVOKABLE QString referenceText(const QString &verse) const;

Q_SIGNALS:
    void readerChanged();
    void layoutChanged();
    void windowChanged();
    void selectionChanged();
    void documentChanged();
    void anchorChanged();
    void fontChanged();
    void focusVerseChanged();
    /// The view is asked to bring an item to the top.
    void scrollRequested(int index, bool animated);
    /// The cross-reference dialog is asked for.
    void referenceRequested(const QString &verse);

protected:
    QCoro::Task<> load() override;

private:
    void onReaderChanged();
    void onSettingsChanged();
    void rebuildDocument();
    /// About as many characters of verse text as fill the view twice.
    qsizetype charactersInView() const;
    /// Lays the next part of the chapter out after the next frame, while
    /// the build of round `round` is the current one.
    void buildNextPart(quint64 round);
    void setFocusVerse(const QString &verse);
    /// Start and end positions of a verse's text in the document.
    std::optional<std::pair<int, int>> verseRange(const QString &verse) const;
    void setAnchorIndex(int index);
    void windowSituationChanged();
    /// Runs `work` once the window has drawn its next frame.
    void afterFrame(std::function<void()> work);
    /// After the next frame, brings the anchor item back to the top.
    void restoreAnchor();
    void jumpToAnchor(int index, bool settle);
    /// A text element shows the chapter and can scroll.
    bool viewAttached() const;
    void scrollToTarget();
    VerseSelection selection() const;
    QCoro::Task<> runArchive();

    QPointer<AlkitabNotifier> m_reader;
    QPointer<ArchiveNotifier> m_archive;
    QPointer<ReaderSettingsNotifier> m_settings;
    VerseSelectionActions *m_selectionActions = nullptr;
    QPointer<AppTheme> m_theme;
    QPointer<QTextDocument> m_document;

    QStringList m_selected;
    QString m_focusVerse;
    int m_anchorIndex = 0;
    std::optional<int> m_lastBookId;
    std::optional<QString> m_lastChapter;
    std::optional<QString> m_lastReadingMode;
    std::optional<std::pair<QString, double>> m_lastFont;
    QList<int> m_itemBlocks;
    std::unique_ptr<VerseDocument::PartBuild> m_partBuild;
    /// The highlights the document was last built with.
    QList<UserHighlight> m_drawnHighlights;
    quint64 m_buildRound = 0;
    /// The book id and chapter whose verses the document was last built with.
    std::optional<std::pair<int, QString>> m_shownChapter;
    double m_windowWidth = 0;
    double m_windowHeight = 0;
    std::optional<QSizeF> m_lastSize;
    std::optional<FoldState::Posture> m_lastPosture;
    FoldState m_fold;
    std::optional<QPointF> m_bodyOrigin;
    bool m_restoring = false;
    std::optional<double> m_trackedWidth;
    bool m_targetPending = false;
};
