/*
 * Loads a local PDF, keeps the page counter in step with it and paints its pages. Setting a file
 * resets the counter, then ends in documentLoaded or documentFailed, so a non-empty file emits
 * pagesChanged twice. A page item holds no document but reads the viewer's when it paints; it
 * counts pages from 0, the viewer from 1.
 */
#include "TutorialPdfScreenState.h"

#include <QPainter>
#include <QQuickWindow>

TutorialPdfScreenState::TutorialPdfScreenState(QObject *parent)
    : QObject(parent)
{
}

void TutorialPdfScreenState::setFile(const QString &file)
{
    if (m_file == file)
        return;
    m_file = file;
    m_page = 1;
    m_pages = 0;
    m_failed = false;
    // Sent after the reset, so a binding never pairs the new file with the old count.
    Q_EMIT fileChanged();
    Q_EMIT pagesChanged();
    if (m_file.isEmpty())
        return;
    // A local file: it opens at once.
    if (m_document.load(m_file) != QPdfDocument::Error::None)
        documentFailed();
    else
        documentLoaded(m_document.pageCount());
}

QUrl TutorialPdfScreenState::source() const
{
    return m_file.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_file);
}

QString TutorialPdfScreenState::counterText() const
{
    if (m_pages == 0)
        return {};
    return QStringLiteral("%1 / %2").arg(m_page).arg(m_pages);
}

void TutorialPdfScreenState::documentLoaded(int pageCount)
{
    // A document that opens without pages counts as failed.
    m_failed = pageCount <= 0;
    m_pages = m_failed ? 0 : pageCount;
    m_page = 1;
    Q_EMIT pagesChanged();
}

void TutorialPdfScreenState::documentFailed()
{
    m_failed = true;
    m_pages = 0;
    m_page = 1;
    Q_EMIT pagesChanged();
}

void TutorialPdfScreenState::pageShown(int page)
{
    if (m_pages == 0 || page < 1 || page > m_pages || page == m_page)
        return;
    m_page = page;
    Q_EMIT pagesChanged();
}

TutorialPdfPageItem::TutorialPdfPageItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void TutorialPdfPageItem::setViewer(TutorialPdfScreenState *viewer)
{
    if (m_viewer == viewer)
        return;
    m_viewer = viewer;
    Q_EMIT pageChanged();
    update();
}

void TutorialPdfPageItem::setPage(int page)
{
    if (m_page == page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
    update();
}

void TutorialPdfPageItem::paint(QPainter *painter)
{
    // With 3 pages, 0 to 2 are drawn; a destroyed viewer reads as null.
    if (!m_viewer || m_viewer->failed() || m_page < 0 || m_page >= m_viewer->pages())
        return;
    QPdfDocument *document = m_viewer->document();
    const QSizeF points = document->pagePointSize(m_page);
    if (points.isEmpty() || width() <= 0 || height() <= 0)
        return;
    // A 600 x 800 page in a 300 x 600 item becomes 300 x 400, placed 100 from the top.
    const QSizeF fitted = points.scaled(size(), Qt::KeepAspectRatio);
    const QRectF place(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rendered in device pixels to stay sharp: at ratio 2, 300 x 400 gives a 600 x 800 image.
    const QImage image = document->render(m_page, (fitted * ratio).toSize());
    // The paper: a page draws its text on a transparent ground.
    painter->fillRect(place, Qt::white);
    painter->drawImage(place, image);
}
