#pragma once

#include "ScriptedApiScope.h"

#include <QCoreApplication>
#include <QObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

/// The base of a REST client's test against the scripted server:
/// preferences in a folder of their own, warnings fatal, and a fresh
/// `ScriptedApiScope` in `m_api` for every test function. A test that ends
/// more in its cleanup declares its own `cleanup` slot and calls this one.
class ScriptedApiTest : public QObject
{
    Q_OBJECT
protected Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
    }

    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        m_api = std::make_unique<ScriptedApiScope>();
    }

    void cleanup() { m_api.reset(); }

protected:
    QTemporaryDir m_preferences;
    std::unique_ptr<ScriptedApiScope> m_api;
};
