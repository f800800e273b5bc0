/*
 * Keeps the most recently made scope reachable through one static pointer.
 */
#include "AppScope.h"

namespace {
QPointer<AppScope> s_current;
}

AppScope::AppScope(Engine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    s_current = this;
}

AppScope::~AppScope()
{
    // A newer scope may have taken over already; it must stay current.
    if (s_current == this)
        s_current = nullptr;
}

AppScope *AppScope::current()
{
    return s_current.data();
}
