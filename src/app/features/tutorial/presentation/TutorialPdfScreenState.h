#pragma once

#include <QObject>
#include <QPdfDocument>
#include <QQuickPaintedItem>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// The tutorial PDF viewer's page counter and buttons: the page shown
/// (1-based) and the number of pages, which stays 0 until the document has
/// loaded. A file that is not a readable PDF shows "PDF tidak bisa
/// dibuka." with an empty counter and both buttons off.
class TutorialPdfScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The local PDF file.
    Q_PROPERTY(QString file READ file WRITE setFile NOTIFY fileChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY fileChanged)
    Q_PROPERTY(int page READ page NOTIFY pagesChanged)
    Q_PROPERTY(int pages READ pages NOTIFY pagesChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY pagesChanged)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY pagesChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY pagesChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY pagesChanged)
public:
    explicit TutorialPdfScreenState(QObject *parent = nullptr);

    QString file() const { return m_file; }
    void setFile(const QString &file);
    QUrl source() const;
    int page() const { return m_page; }
    int pages() const { return m_pages; }
    QString counterText() const;
    bool canGoPrevious() const { return !m_failed && m_page > 1; }
    bool canGoNext() const { return !m_failed && m_pages >= 1 && m_page < m_pages; }
    bool failed() const { return m_failed; }

    /// The document has loaded with `pageCount` pages.
    void documentLoaded(int pageCount);
    /// The document cannot be opened.
    void documentFailed();
    /// The opened document (for drawing its pages).
    QPdfDocument *document() { return &m_document; }
    /// The viewer shows page `page` (1-based), by a swipe or a button.
    Q_INVOKABLE void pageShown(int page);

Q_SIGNALS:
    void fileChanged();
    void pagesChanged();

private:
    QPdfDocument m_document;
    QString m_file;
    int m_page = 1;
    int m_pages = 0;
    bool m_failed = false;
};

/// One page of the tutorial PDF, drawn on white paper as large as it fits.
class TutorialPdfPageItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TutorialPdfScreenState *viewer READ viewer WRITE setViewer NOTIFY pageChanged)
    /// 0-based.
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
public:
    explicit TutorialPdfPageItem(QQuickItem *parent = nullptr);

    TutorialPdfScreenState *viewer() const { return m_viewer; }
    void setViewer(TutorialPdfScreenState *viewer);
    int page() const { return m_page; }
    void setPage(int page);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void pageChanged();

private:
    QPointer<TutorialPdfScreenState> m_viewer;
    int m_page = 0;
};
