/*
 * Checks a theme mode on its way from stored text through the notifier to the colours on show.
 * Each test starts with an emptied ini store in a temporary folder and a new AppScope, which hands
 * out the ThemeModeNotifier and the AppTheme that follows it. Tests write through the notifier or
 * straight through QSettings and then read the result back, so both sides must agree on the key
 * app_theme_mode and its lower-case values. The settings path and the application palette belong
 * to the whole process, so init() and cleanup() put them back around every test.
 */
#include "core/theme/AppTheme.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppScope.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

/// The theme mode: parsing, persistence, the notifier and how the theme in
/// force follows the mode and the system's brightness.
class TestThemeMode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests, while init() and cleanup() run around every test function and
    // every data row.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data supplies the rows for the slot of the same name without that ending.
    void parse_data();
    void parse();
    void loadSavedThemeMode_data();
    void loadSavedThemeMode();
    void unreadableStoreStopsLoading();
    void startsFromTheSuppliedMode();
    void setAppliesAtOnceAndStores();
    void cycleThriceReturnsAndStoresEachPress_data();
    void cycleThriceReturnsAndStoresEachPress();
    void failingWriteKeepsTheModeForThisRun();
    void systemModeFollowsThePalette();
    void themeChangeAnimates();

private:
    static QPalette darkPalette();

    // One folder serves the whole run and is deleted together with the test object.
    QTemporaryDir m_settingsDir;
    // Hands out the notifier and the theme as plain pointers, which a test may use only until
    // cleanup() resets the scope.
    std::unique_ptr<AppScope> m_scope;
};

void TestThemeMode::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    // A QSettings made without arguments finds its file through these two names and the default
    // format, so the tests and the code under test open the same store.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_theme_mode"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

void TestThemeMode::init()
{
    // Set again for every test because two of them point the path elsewhere. It must come before
    // clear(), which would otherwise empty the store at the old path.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings().clear();
    m_scope = std::make_unique<AppScope>();
}

void TestThemeMode::cleanup()
{
    // The scope goes before the palette is put back, so the theme of the finished test no longer
    // reacts to that change.
    m_scope.reset();
    QGuiApplication::setPalette(QPalette());
}

QPalette TestThemeMode::darkPalette()
{
    // What makes this palette dark is a window colour far below its text colour: 0x20 against 0xF0
    // in each channel.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
    return palette;
}

void TestThemeMode::parse_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("system") << "system" << int(ThemeModeNotifier::System);
    QTest::newRow("light") << "light" << int(ThemeModeNotifier::Light);
    QTest::newRow("dark") << "dark" << int(ThemeModeNotifier::Dark);
    // From here on no row is an exact mode name: case counts, blanks are not trimmed, and whatever
    // is not recognised becomes System instead of an error.
    QTest::newRow("Light (capital)") << "Light" << int(ThemeModeNotifier::System);
    QTest::newRow("DARK") << "DARK" << int(ThemeModeNotifier::System);
    QTest::newRow("blank around") << " dark " << int(ThemeModeNotifier::System);
    QTest::newRow("empty") << "" << int(ThemeModeNotifier::System);
    QTest::newRow("corrupted") << "d\u00e4rk" << int(ThemeModeNotifier::System);
}

void TestThemeMode::parse()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    QCOMPARE(int(ThemeModeNotifier::parse(stored)), expected);
    // Every mode's stored name reads back as that mode.
    const auto mode = static_cast<ThemeModeNotifier::ThemeMode>(expected);
    // For the unrecognised rows this checks System, the mode they fell back to, and not the text
    // they came from.
    QCOMPARE(ThemeModeNotifier::parse(ThemeModeNotifier::name(mode)), mode);
}

void TestThemeMode::loadSavedThemeMode_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    // An invalid QVariant tells the test to write nothing, so the key is absent after the clear()
    // in init().
    QTest::newRow("missing key") << QVariant() << int(ThemeModeNotifier::System);
    QTest::newRow("system") << QVariant(QStringLiteral("system")) << int(ThemeModeNotifier::System);
    QTest::newRow("light") << QVariant(QStringLiteral("light")) << int(ThemeModeNotifier::Light);
    QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << int(ThemeModeNotifier::Dark);
    QTest::newRow("Light") << QVariant(QStringLiteral("Light")) << int(ThemeModeNotifier::System);
    // The store holds a number here instead of a mode name, so it is not taken as an enum value
    // and System results.
    QTest::newRow("a number") << QVariant(2) << int(ThemeModeNotifier::System);
}

void TestThemeMode::loadSavedThemeMode()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    if (stored.isValid()) {
        // The inner block ends the life of this QSettings, which writes its pending change before
        // the mode is loaded.
        QSettings settings;
        settings.setValue(QStringLiteral("app_theme_mode"), stored);
    }
    QCOMPARE(int(::loadSavedThemeMode()), expected);
}

void TestThemeMode::unreadableStoreStopsLoading()
{
    // The settings file is a folder: reading it fails.
    QTemporaryDir dir;
    // The organisation becomes a folder and the application an ini file below the settings path,
    // so this creates a folder exactly where that file is looked for.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("OrveliaTests/tst_theme_mode.ini")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ::loadSavedThemeMode());
}

void TestThemeMode::startsFromTheSuppliedMode()
{
    // Supplied before the first get(), because the notifier takes its starting mode from the
    // scope.
    m_scope->supply(ThemeModeNotifier::initialThemeModeKey, int(ThemeModeNotifier::Dark));
    ThemeModeNotifier* modes = m_scope->get<ThemeModeNotifier>();
    QCOMPARE(modes->mode(), ThemeModeNotifier::Dark);
    QVERIFY(m_scope->get<AppTheme>()->isDark());

    // Without a supplied value the notifier starts in system mode.
    AppScope other;
    QCOMPARE(other.get<ThemeModeNotifier>()->mode(), ThemeModeNotifier::System);
}

void TestThemeMode::setAppliesAtOnceAndStores()
{
    ThemeModeNotifier* modes = m_scope->get<ThemeModeNotifier>();
    // The notifier starts in System, so setting Dark is a real change and must be announced once.
    // Going back to System later brings the count to 2.
    QSignalSpy changes(modes, &ThemeModeNotifier::modeChanged);
    modes->set(ThemeModeNotifier::Dark);
    QCOMPARE(modes->mode(), ThemeModeNotifier::Dark);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(QSettings().value(QStringLiteral("app_theme_mode")).toString(), QStringLiteral("dark"));
    QCOMPARE(::loadSavedThemeMode(), ThemeModeNotifier::Dark);

    modes->set(ThemeModeNotifier::System);
    QCOMPARE(QSettings().value(QStringLiteral("app_theme_mode")).toString(), QStringLiteral("system"));
    QCOMPARE(changes.size(), 2);
}

void TestThemeMode::cycleThriceReturnsAndStoresEachPress_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("stored");
    // The order is system, light, dark and round again. Each list begins with the mode after the
    // start and ends with the start itself, so from dark it reads system, light, dark.
    QTest::newRow("from system") << int(ThemeModeNotifier::System)
                                 << QStringList { "light", "dark", "system" };
    QTest::newRow("from light") << int(ThemeModeNotifier::Light) << QStringList { "dark", "system", "light" };
    QTest::newRow("from dark") << int(ThemeModeNotifier::Dark) << QStringList { "system", "light", "dark" };
}

void TestThemeMode::cycleThriceReturnsAndStoresEachPress()
{
    QFETCH(int, start);
    QFETCH(QStringList, stored);
    m_scope->supply(ThemeModeNotifier::initialThemeModeKey, start);
    ThemeModeNotifier* modes = m_scope->get<ThemeModeNotifier>();
    for (const QString& name : stored) {
        modes->cycle();
        // Read after every press and not just at the end, so a step that changed the mode without
        // storing it would be noticed.
        QCOMPARE(QSettings().value(QStringLiteral("app_theme_mode")).toString(), name);
        QCOMPARE(ThemeModeNotifier::name(modes->mode()), name);
    }
    QCOMPARE(int(modes->mode()), start);
}

void TestThemeMode::failingWriteKeepsTheModeForThisRun()
{
    // A settings folder below a plain file cannot be written.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The ini file would now have to lie in a folder below "file", which no folder can be created
    // under.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, blocker.fileName());

    ThemeModeNotifier* modes = m_scope->get<ThemeModeNotifier>();
    // Announced before the call that logs it. The test also fails if the warning never comes, so
    // the failed write has to be reported.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^\\[Theme\\] .*could not be stored")));
    modes->set(ThemeModeNotifier::Light);
    QCOMPARE(modes->mode(), ThemeModeNotifier::Light);
    QVERIFY(!m_scope->get<AppTheme>()->isDark());
}

void TestThemeMode::systemModeFollowsThePalette()
{
    AppTheme* theme = m_scope->get<AppTheme>();
    // Without an animation the shown theme equals the target as soon as the mode or palette
    // changes, so the checks need no waiting.
    theme->setAnimationDuration(0);
    ThemeModeNotifier* modes = m_scope->get<ThemeModeNotifier>();
    QCOMPARE(modes->mode(), ThemeModeNotifier::System);
    QVERIFY(!theme->systemDark());
    QVERIFY(!theme->isDark());

    QSignalSpy darkChanges(theme, &AppTheme::isDarkChanged);
    QGuiApplication::setPalette(darkPalette());
    QVERIFY(theme->systemDark());
    QVERIFY(theme->isDark());
    QCOMPARE(darkChanges.size(), 1);
    QVERIFY(theme->shown() == AppTheme::dark());
    QCOMPARE(theme->colors().surface, AppTheme::dark().colorScheme.surface);

    // An explicit mode wins over the system.
    modes->set(ThemeModeNotifier::Light);
    QVERIFY(!theme->isDark());
    QVERIFY(theme->shown() == AppTheme::light());
    // The palette goes light and then dark again, so the system's brightness really changes twice
    // while Light is in force. It ends dark, which the return to System below relies on.
    QGuiApplication::setPalette(QPalette());
    QGuiApplication::setPalette(darkPalette());
    QVERIFY(!theme->isDark());

    modes->set(ThemeModeNotifier::System);
    QVERIFY(theme->isDark());
    QGuiApplication::setPalette(QPalette());
    QVERIFY(!theme->isDark());
}

void TestThemeMode::themeChangeAnimates()
{
    AppTheme* theme = m_scope->get<AppTheme>();
    theme->setAnimationDuration(60);
    QSignalSpy frames(theme, &AppTheme::colorsChanged);
    m_scope->get<ThemeModeNotifier>()->set(ThemeModeNotifier::Dark);

    // The target switches at once; what is shown gets there through blends.
    QVERIFY(theme->isDark());
    QVERIFY(theme->target() == AppTheme::dark());
    // The event loop has not run since the mode was set, so no step of the animation has moved the
    // shown theme yet.
    QVERIFY(theme->shown() == AppTheme::light());
    QTRY_VERIFY(theme->shown() == AppTheme::dark());
    QVERIFY(frames.size() >= 2);

    // Back to light in the middle of a blend: it starts from what is shown.
    m_scope->get<ThemeModeNotifier>()->set(ThemeModeNotifier::Light);
    // Passes once the shown theme has left dark, so the blend back has begun before the mode turns
    // again.
    QTRY_VERIFY(theme->shown() != AppTheme::dark());
    m_scope->get<ThemeModeNotifier>()->set(ThemeModeNotifier::Dark);
    QTRY_VERIFY(theme->shown() == AppTheme::dark());
}

// Supplies main(). The moc file is included after it because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestThemeMode)
#include "tst_theme_mode.moc"
