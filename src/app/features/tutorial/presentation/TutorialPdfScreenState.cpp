#include "TutorialPdfScreenState.h"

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
    Q_EMIT fileChanged();
    Q_EMIT pagesChanged();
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
