/*
 * Checks how the reader's display settings are read from a stored JSON record, saved, edited in a
 * dialog and turned into a text colour. Data passes from QSettings through the notifier fetched
 * from an AppScope, and back to QSettings when the notifier or a dialog saves. A restart is played
 * by replacing the scope while the ini file on disk stays as it is. The tests share that ini file
 * and the global QSettings path, so the setup before each one has to point the path back and empty
 * the store before it makes a new scope.
 */
#include "core/theme/ColorScheme.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/presentation/providers/ReaderSettingsNotifier.h"
#include "features/alkitab/presentation/widgets/ReaderSettingsDialogState.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestReaderSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void storedRecordIsReadOrIgnored_data();
    void storedRecordIsReadOrIgnored();
    void savedSettingsSurviveARestart();
    void unwritableStoreKeepsTheSettingsForThisRun();
    void dialogChangesOnlyWhatItSaves();
    void dialogSizeStaysOnTheSlider_data();
    void dialogSizeStaysOnTheSlider();
    void textColourStaysReadable_data();
    void textColourStaysReadable();

private:
    // Lives as long as the test object, so a second scope made within a test finds the same file.
    // The folder is removed together with the object.
    QTemporaryDir m_settingsDir;
    // Held by pointer so that a test can replace it midway. A fresh scope has to get its settings
    // from the store, which is what makes a lost write visible.
    std::unique_ptr<AppScope> m_scope;
};

void TestReaderSettings::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_reader_settings"));
    // QSettings() without arguments takes its format from here and its file name from the two
    // names above, which gives OrveliaTests/tst_reader_settings.ini below the path set in init().
    // With the native format that path would not apply.
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

void TestReaderSettings::init()
{
    // Runs before each data row as well as each test. It also undoes the redirection to a
    // short-lived folder made by unwritableStoreKeepsTheSettingsForThisRun().
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings().clear();
    m_scope = std::make_unique<AppScope>();
}

void TestReaderSettings::cleanup()
{
    m_scope.reset();
}

void TestReaderSettings::storedRecordIsReadOrIgnored_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("color");

    const QString paragraph = QStringLiteral("paragraph");
    const QString merriweather = QStringLiteral("Merriweather");
    QTest::newRow("nothing stored") << QVariant() << paragraph << 16.0 << merriweather << 0xFF1A1A1Au;
    // The colour is stored as its ARGB value in decimal: 4282263093 is 0xFF3E2635.
    QTest::newRow("everything") << QVariant(R"({"reading_mode":"list","font_size":21.5,"font_family":"Lora","font_color":4282263093})")
                                << QStringLiteral("list") << 21.5 << QStringLiteral("Lora") << 0xFF3E2635u;
    QTest::newRow("only the size, as an integer") << QVariant(R"({"font_size":18})") << paragraph << 18.0
                                                  << merriweather << 0xFF1A1A1Au;
    QTest::newRow("nulls take the defaults") << QVariant(R"({"reading_mode":null,"font_size":null,"font_color":null})")
                                             << paragraph << 16.0 << merriweather << 0xFF1A1A1Au;
    // One value of the wrong type costs the whole record: the valid "list" is dropped as well, and
    // paragraph mode comes back.
    QTest::newRow("size as text spoils the record") << QVariant(R"({"reading_mode":"list","font_size":"18"})")
                                                    << paragraph << 16.0 << merriweather << 0xFF1A1A1Au;
    QTest::newRow("colour with a fraction spoils the record")
        << QVariant(R"({"font_family":"Lato","font_color":1.5})") << paragraph << 16.0 << merriweather << 0xFF1A1A1Au;
    QTest::newRow("not JSON") << QVariant("{reading_mode") << paragraph << 16.0 << merriweather << 0xFF1A1A1Au;
    QTest::newRow("a list") << QVariant("[1]") << paragraph << 16.0 << merriweather << 0xFF1A1A1Au;
}

void TestReaderSettings::storedRecordIsReadOrIgnored()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, mode);
    QFETCH(double, size);
    QFETCH(QString, family);
    QFETCH(uint, color);
    // The scope already exists, but its notifier is fetched only below, so the record is in place
    // by then. An invalid QVariant marks the row that leaves the store empty.
    if (stored.isValid())
        QSettings().setValue(ReaderSettingsNotifier::settingsKey, stored);

    const ReaderSettings &settings = m_scope->get<ReaderSettingsNotifier>()->settings();
    QCOMPARE(settings.readingMode, mode);
    QCOMPARE(settings.fontSize, size);
    QCOMPARE(settings.fontFamily, family);
    QCOMPARE(settings.fontColor, QRgb(color));
}

void TestReaderSettings::savedSettingsSurviveARestart()
{
    ReaderSettingsNotifier *notifier = m_scope->get<ReaderSettingsNotifier>();
    QSignalSpy changed(notifier, &ReaderSettingsNotifier::settingsChanged);
    ReaderSettings chosen;
    chosen.readingMode = ReaderSettings::listMode;
    chosen.fontFamily = QStringLiteral("Open Sans");
    chosen.fontColor = 0xFF5D4037;
    // Four fields differ from the defaults here, yet one save must give one signal.
    notifier->saveSettings(chosen.copyWith(24));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(notifier->fontSize(), 24.0);
    // The stored form keeps the documented key order and a fraction on the size.
    QCOMPARE(QSettings().value(ReaderSettingsNotifier::settingsKey).toString(),
             QStringLiteral(R"({"reading_mode":"list","font_size":24.0,"font_family":"Open Sans","font_color":4284301367})"));

    // The new scope is built before the assignment destroys the old one. The notifier pointer
    // above belongs to the earlier run, so the lines below fetch it again.
    m_scope = std::make_unique<AppScope>(); // a new run of the app
    const ReaderSettings &restored = m_scope->get<ReaderSettingsNotifier>()->settings();
    QCOMPARE(restored, chosen.copyWith(24));

    // Back to the defaults: stored as such.
    m_scope->get<ReaderSettingsNotifier>()->saveSettings(ReaderSettings::defaults());
    QCOMPARE(QSettings().value(ReaderSettingsNotifier::settingsKey).toString(),
             QStringLiteral(R"({"reading_mode":"paragraph","font_size":16.0,"font_family":"Merriweather","font_color":4279900698})"));
}

void TestReaderSettings::unwritableStoreKeepsTheSettingsForThisRun()
{
    QTemporaryDir dir;
    // The settings file is a folder: it can be neither read nor written.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("OrveliaTests/tst_reader_settings.ini")));
    // Set before the notifier is first fetched, so both its read and its write meet the folder
    // that stands where the file should be.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    ReaderSettingsNotifier *notifier = m_scope->get<ReaderSettingsNotifier>();
    QCOMPARE(notifier->settings(), ReaderSettings::defaults());
    // Has to come before the save: QtTest swallows the message when it arrives and fails the test
    // if it never does.
    QTest::ignoreMessage(QtWarningMsg, "[Alkitab] The reader settings could not be stored; they apply to this run only.");
    notifier->saveSettings(ReaderSettings::defaults().copyWith(30));
    QCOMPARE(notifier->fontSize(), 30.0);
}

void TestReaderSettings::dialogChangesOnlyWhatItSaves()
{
    ReaderSettingsNotifier *notifier = m_scope->get<ReaderSettingsNotifier>();
    ReaderSettings chosen;
    chosen.readingMode = ReaderSettings::listMode;
    chosen.fontFamily = QStringLiteral("Lora");
    notifier->saveSettings(chosen.copyWith(20));
    // Kept as raw text, so the cancelled dialog is checked against the store itself and not just
    // against the notifier.
    const QString stored = QSettings().value(ReaderSettingsNotifier::settingsKey).toString();

    {
        // "Reset" then "Batal": the working values go, nothing else changes.
        ReaderSettingsDialogState dialog;
        QCOMPARE(dialog.working(), notifier->settings());
        dialog.reset();
        QCOMPARE(dialog.working(), ReaderSettings::defaults());
    }
    QCOMPARE(notifier->settings(), chosen.copyWith(20));
    QCOMPARE(QSettings().value(ReaderSettingsNotifier::settingsKey).toString(), stored);

    {
        // Unknown choices are refused; "Simpan" puts the rest in force and stores it.
        ReaderSettingsDialogState dialog;
        dialog.setReadingMode(QStringLiteral("columns"));
        dialog.setFontFamily(QStringLiteral("Comic Sans MS"));
        dialog.setReadingMode(ReaderSettings::paragraphMode);
        // Index 3 counts from zero and is the swatch 0xFF1A2B4C expected below.
        dialog.setFontColor(dialog.colorSwatches().at(3).value<QColor>());
        // The setters change the dialog's working copy alone; the notifier keeps the old values
        // until save().
        QCOMPARE(notifier->settings(), chosen.copyWith(20));
        dialog.save();
    }
    // Size 20 and Lora must survive the save, because a refused font family may not disturb the
    // one already chosen.
    ReaderSettings expected = chosen.copyWith(20);
    expected.readingMode = ReaderSettings::paragraphMode;
    expected.fontColor = 0xFF1A2B4C;
    QCOMPARE(notifier->settings(), expected);
    m_scope = std::make_unique<AppScope>();
    QCOMPARE(m_scope->get<ReaderSettingsNotifier>()->settings(), expected);

    {
        // "Reset" then "Simpan" stores the defaults.
        ReaderSettingsDialogState dialog;
        dialog.reset();
        dialog.save();
    }
    QCOMPARE(QSettings().value(ReaderSettingsNotifier::settingsKey).toString(),
             QStringLiteral(R"({"reading_mode":"paragraph","font_size":16.0,"font_family":"Merriweather","font_color":4279900698})"));
}

void TestReaderSettings::dialogSizeStaysOnTheSlider_data()
{
    QTest::addColumn<double>("set");
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("label");
    QTest::newRow("left end") << 12.0 << 12.0 << "12 px";
    QTest::newRow("right end") << 32.0 << 32.0 << "32 px";
    // Sizes snap to a step and are held between 12 and 32: 17.6 goes to 18, 4 goes up to 12 and 99
    // comes down to 32.
    QTest::newRow("between steps") << 17.6 << 18.0 << "18 px";
    QTest::newRow("below the slider") << 4.0 << 12.0 << "12 px";
    QTest::newRow("above the slider") << 99.0 << 32.0 << "32 px";
}

void TestReaderSettings::dialogSizeStaysOnTheSlider()
{
    QFETCH(double, set);
    QFETCH(double, size);
    QFETCH(QString, label);
    ReaderSettingsDialogState dialog;
    // init() has emptied the store, so the dialog opens with the default size.
    QCOMPARE(dialog.fontSizeLabel(), QStringLiteral("16 px"));
    dialog.setFontSize(set);
    QCOMPARE(dialog.fontSize(), size);
    QCOMPARE(dialog.fontSizeLabel(), label);
}

void TestReaderSettings::textColourStaysReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<uint>("chosen");
    QTest::addColumn<bool>("drawnAsChosen"); // else in the scheme's on-surface colour

    // The default colour gives way to the on-surface colour on the light scheme too, so the rule
    // is not about the dark scheme alone. Navy, by contrast, is kept on light and replaced on
    // dark.
    QTest::newRow("default, light") << false << 0xFF1A1A1Au << false;
    QTest::newRow("default, dark") << true << 0xFF1A1A1Au << false;
    QTest::newRow("navy, light") << false << 0xFF1A2B4Cu << true;
    QTest::newRow("navy, dark") << true << 0xFF1A2B4Cu << false;
    QTest::newRow("brown, light") << false << 0xFF5D4037u << true;
}

void TestReaderSettings::textColourStaysReadable()
{
    QFETCH(bool, dark);
    QFETCH(uint, chosen);
    QFETCH(bool, drawnAsChosen);
    const ColorScheme scheme = ColorScheme::fromNavySeed(dark);
    ReaderSettings settings;
    settings.fontColor = chosen;
    const QColor expected = drawnAsChosen ? QColor::fromRgba(chosen) : scheme.onSurface;
    QCOMPARE(settings.effectiveFontColor(scheme), expected);
}

// The Q_OBJECT class is declared in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestReaderSettings)
#include "tst_reader_settings.moc"
