#include "AppNavigator.h"

AppNavigator::AppNavigator(QObject *parent)
    : QObject(parent)
{
}

void AppNavigator::attach(QObject *stackView)
{
    m_stack = stackView;
}

bool AppNavigator::push(const QUrl &page, const QVariantMap &properties)
{
    if (!hasCurrentState())
        return false;
    Q_EMIT pushRequested(page.toString(), properties);
    return true;
}

bool AppNavigator::replaceAll(const QUrl &page, const QVariantMap &properties)
{
    if (!hasCurrentState())
        return false;
    Q_EMIT replaceAllRequested(page.toString(), properties);
    return true;
}

bool AppNavigator::pop()
{
    if (!hasCurrentState())
        return false;
    Q_EMIT popRequested();
    return true;
}

QUrl AppNavigator::pageUrl(const QString &pathInModule)
{
    return QUrl(QStringLiteral("qrc:/Orvelia/") + pathInModule);
}
