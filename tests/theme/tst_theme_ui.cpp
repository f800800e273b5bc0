/*
 * Draws the theme's controls, icons and fonts in real windows and checks what comes out: the faces
 * that were matched, item widths, properties and pixels. Each test gets a new Engine and AppScope
 * with animations off; load() turns a piece of QML into an item in a window, and clicks go through
 * that window as mouse events. The modes are then read from the same scope the QML uses. Fonts are
 * different, because what is registered stays for the whole process: the font tests rely on
 * running in the declared order, with the untouched font database first.
 */
#include "core/theme/AppFonts.h"
#include "core/theme/AppTheme.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QuickItems.h>

#include <fontconfig/fontconfig.h>

namespace {

/// Items made by QML (delegates included) are found through the item tree.
inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    return findQuickItem(root, name);
}

} // namespace

/// The theme's controls, fonts and icons as they are drawn.
class TestThemeUi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Slots run in the order they are declared here, so moving a font test changes which families
    // are already loaded when it starts.
    void initTestCase();
    void init();
    void cleanup();

    // First: it needs a font database nothing has read yet.
    void firstPagesFamiliesComeFromTheirFolders();
    void fontsAreReadFromDiskOnFirstUse();
    void systemLatoIsTheOnlyCopy();
    void fixedWordsKeepFallbacksOnlyBeyondLatin_data();
    void fixedWordsKeepFallbacksOnlyBeyondLatin();
    void iconsAreDrawnFromTheFontByName();
    void dataEmojiAreDrawnInColour_data();
    void dataEmojiAreDrawnInColour();
    void selectorShowsAndSetsTheMode();
    void cycleButtonCyclesWithItsToolTips();
    void samplePageInBothThemes();

private:
    // Returns the window showing the given QML, or null if it could not be created or exposed. The
    // window stays owned by m_host and is valid until cleanup(). The root of the QML must be an
    // Item, because it is placed inside that window.
    QQuickWindow* load(const QByteArray& qml);
    // Presses the left button at the middle of the item, which must already be in a window.
    static void click(QQuickItem* item);

    QTemporaryDir m_settingsDir;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    // Owns the object made from QML: an item placed in m_host, or in samplePageInBothThemes() the
    // application window itself.
    std::unique_ptr<QObject> m_root;
    // Window around an item made by load(). It stays empty when the QML root is a window of its
    // own.
    std::unique_ptr<QQuickWindow> m_host;
};

void TestThemeUi::initTestCase()
{
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; later
    // calls have no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_theme_ui"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void TestThemeUi::init()
{
    // Any warning fails the running test. The setting lasts for one test function only, so it is
    // made again here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Removes the mode an earlier test stored, so every test begins in System.
    QSettings().clear();
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    // With no animation, colours can be compared right after a mode change instead of after a
    // blend.
    m_scope->get<AppTheme>()->setAnimationDuration(0);
    m_engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    // Errors found while bindings are evaluated come through this signal, so a broken binding
    // fails the test even if the item itself was created.
    connect(m_engine->qmlEngine(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            QFAIL(qPrintable(warning.toString()));
    });
}

void TestThemeUi::cleanup()
{
    // The order matters: items first, then the window they stand in, then the engine, and the
    // scope last, so that the notifier and the theme outlive the QML bound to them.
    m_root.reset();
    m_host.reset();
    m_engine.reset();
    m_scope.reset();
}

QQuickWindow* TestThemeUi::load(const QByteArray& qml)
{
    QQmlComponent component(m_engine->qmlEngine());
    // The text has no file of its own. This address is the base for relative imports and the name
    // shown in error messages.
    component.setData(qml, QUrl(QStringLiteral("qrc:/tst/Inline.qml")));
    m_root.reset(component.create());
    if (!m_root) {
        // Besides explaining the null result, this warning fails the test through the rule set in
        // init().
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(m_root.get());
    m_host = std::make_unique<QQuickWindow>();
    m_host->resize(480, 200);
    // This makes the window's content item the visual parent only. The item is still owned by
    // m_root, which is why cleanup() deletes it separately.
    item->setParentItem(m_host->contentItem());
    m_host->show();
    // Mouse events and grabbed images need a window that is really on screen, so the pointer is
    // handed out only after exposure.
    if (!QTest::qWaitForWindowExposed(m_host.get()))
        return nullptr;
    return m_host.get();
}

void TestThemeUi::click(QQuickItem* item)
{
    // The centre is computed in the item's own coordinates and then mapped to the scene, which are
    // the coordinates mouseClick() expects for a window.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
}

void TestThemeUi::firstPagesFamiliesComeFromTheirFolders()
{
    // As the start does before its first page, when no text has been laid
    // out yet.
    AppTheme::useFirstPagesFonts();

    // The families the system lacks are in the database from its first
    // reading, from their folders: none was registered file by file.
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(QStringLiteral("Playfair Display")));
    QVERIFY(families.contains(QStringLiteral("Material Icons")));
    // Id 0 belongs to the first font added by an application font call. An empty list means that
    // no such call has succeeded so far.
    QVERIFY(QFontDatabase::applicationFontFamilies(0).isEmpty());
    const QFont bold = AppTheme::titleFont(24);
    // QFontInfo describes the face that was matched, not the one requested, so a missing family or
    // a missing bold face would show up here.
    QCOMPARE(QFontInfo(bold).family(), QStringLiteral("Playfair Display"));
    QCOMPARE(QFontInfo(bold).weight(), int(QFont::Bold));
    // The code family, which the join screen and the user editor name
    // themselves, is there before either opens.
    QVERIFY(families.contains(QStringLiteral("Roboto Mono")));
    // Built by name alone, without an AppTheme or AppFonts call that could load the family on
    // demand.
    QFont code(QStringLiteral("Roboto Mono"), 18);
    code.setBold(true);
    QCOMPARE(QFontInfo(code).family(), QStringLiteral("Roboto Mono"));
    // The folder is named like the family without its blank. The same path is used below to ask
    // fontconfig for its cache.
    const QString playfair = AppFonts::folder() + QStringLiteral("/PlayfairDisplay");
    QVERIFY(AppFonts::registeredFiles().contains(playfair + QStringLiteral("/PlayfairDisplay-Bold.ttf")));
    // The system's Lato stays the only copy.
    for (const QString& file : AppFonts::registeredFiles())
        QVERIFY2(!QFileInfo(file).fileName().startsWith(QLatin1String("Lato")), qPrintable(file));
    // fontconfig keeps what it read of the folder for the next start.
    QVERIFY(FcDirCacheValid(reinterpret_cast<const FcChar8*>(QFile::encodeName(playfair).constData())));

    // Once the database has been read, a folder no longer reaches it: the
    // family is registered file by file, and is there all the same.
    AppFonts::useFirst({ QStringLiteral("Open Sans") });
    // Id 0 was still free above, so the family registered just now is the first to take it.
    QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList { QStringLiteral("Open Sans") });
    QFont italic(QStringLiteral("Open Sans"), 16);
    italic.setItalic(true);
    QCOMPARE(QFontInfo(italic).family(), QStringLiteral("Open Sans"));
    QVERIFY(QFontInfo(italic).italic());
}

void TestThemeUi::fontsAreReadFromDiskOnFirstUse()
{
    // The reader's families stay unloaded until a screen asks for one.
    const QStringList reader { QStringLiteral("Merriweather"), QStringLiteral("Lora") };
    // Looks at the database before anything asks for these families. It holds only as long as no
    // earlier test has used them, since a loaded font stays for the whole process.
    for (const QString& family : reader)
        QVERIFY2(!QFontDatabase::families().contains(family), qPrintable(family));
    for (const QString& file : AppFonts::registeredFiles())
        QVERIFY2(!file.contains(QLatin1String("/Merriweather/")) && !file.contains(QLatin1String("/Lora/")), qPrintable(file));

    // The screens' families, read as the screens read them.
    QCOMPARE(AppTheme::titleFontFamily(), QStringLiteral("Playfair Display"));
    // Asking for the family name is what loads it, so these comparisons also prepare the check of
    // the database below.
    QCOMPARE(AppTheme::iconFontFamily(), QStringLiteral("Material Icons"));
    QCOMPARE(AppTheme::outlinedIconFontFamily(), QStringLiteral("Material Icons Outlined"));
    for (const QString& family : reader)
        QCOMPARE(AppFonts::use(family), family);
    const QStringList families = QFontDatabase::families();
    for (const QString& family : { QStringLiteral("Playfair Display"), QStringLiteral("Material Icons"),
             QStringLiteral("Material Icons Outlined"), QStringLiteral("Merriweather"), QStringLiteral("Lora") })
        QVERIFY2(families.contains(family), qPrintable(family));

    // Each one from its file on disk beside the app library, which the font
    // engine maps instead of copying; never from the library's resources.
    const QStringList files = AppFonts::registeredFiles();
    // The loop below would pass without checking anything if the list were empty.
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        QVERIFY2(QFileInfo(file).isAbsolute() && QFileInfo::exists(file), qPrintable(file));
        // Two steps up from a font file must give the font folder: a file in <folder>/Lora has
        // <folder>/Lora as its path, and the path of that is <folder>. A file lying deeper or
        // directly in the folder would fail.
        QCOMPARE(QFileInfo(QFileInfo(file).absolutePath()).absolutePath(), AppFonts::folder());
    }
    // The font's licence text has to be shipped next to it.
    QVERIFY(QFileInfo::exists(AppFonts::folder() + QStringLiteral("/Lora/Lora-OFL.txt")));

    // The reader draws its verses in its choices, upright and italic.
    for (const QString& family : reader) {
        QFont italic(family, 16);
        italic.setItalic(true);
        QCOMPARE(QFontInfo(italic).family(), family);
        QVERIFY2(QFontInfo(italic).italic(), qPrintable(family));
    }
    QFont bold = AppTheme::titleFont(24);
    QCOMPARE(QFontInfo(bold).family(), QStringLiteral("Playfair Display"));
    QCOMPARE(QFontInfo(bold).weight(), int(QFont::Bold));

    // Asking again loads nothing more.
    AppFonts::use(QStringLiteral("Lora"));
    AppTheme::titleFontFamily();
    // Compares the whole list with the one taken before the repeated calls, so a file registered
    // twice would be noticed as well as a new one.
    QCOMPARE(AppFonts::registeredFiles(), files);
}

void TestThemeUi::systemLatoIsTheOnlyCopy()
{
    // The set-up installs Lato for the whole system (fonts-lato) in every
    // face the screens use: the shipped files are then never loaded, so two
    // copies never compete.
    QCOMPARE(AppTheme::bodyFontFamily(), QStringLiteral("Lato"));
    for (const QString& file : AppFonts::registeredFiles())
        QVERIFY2(!QFileInfo(file).fileName().startsWith(QLatin1String("Lato")), qPrintable(file));
    // Each weight must be matched exactly. If the installed fonts lacked a face, QFontInfo would
    // report the weight of the nearest one instead.
    for (const int weight : { int(QFont::Normal), int(QFont::Medium), int(QFont::DemiBold), int(QFont::Bold) }) {
        const QFont font = AppTheme::bodyFont(14, weight);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Lato"));
        QCOMPARE(QFontInfo(font).weight(), weight);
    }
    QFont italic = AppTheme::bodyFont(14);
    italic.setItalic(true);
    QVERIFY(QFontInfo(italic).italic());
}

void TestThemeUi::fixedWordsKeepFallbacksOnlyBeyondLatin_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("ownFaceOnly");
    QTest::newRow("ascii") << QStringLiteral("OVL") << true;
    // Letters with marks beyond ASCII still count as Latin, so the title face is expected to draw
    // them without help.
    QTest::newRow("latin extended") << QStringLiteral("Łukasz Šťastný") << true;
    // One letter outside Latin is enough to keep the fallbacks for the whole text.
    QTest::newRow("greek") << QStringLiteral("Yohanes Ω") << false;
    QTest::newRow("emoji") << QString::fromUtf8("Tim \xF0\x9F\x99\x8F") << false;
    // With no letters nothing needs a fallback, so the empty text counts like a Latin one.
    QTest::newRow("empty") << QString() << true;
}

void TestThemeUi::fixedWordsKeepFallbacksOnlyBeyondLatin()
{
    QFETCH(QString, words);
    QFETCH(bool, ownFaceOnly);
    // The values after the family are 48 pixels, bold, italic and a letter spacing of 4. The
    // checks below find each of them again on the font, whichever way the fallback choice went.
    const QFont font = AppTheme::fixedWordsFont(words, AppTheme::titleFontFamily(), 48, QFont::Bold, true, 4);
    QCOMPARE(font.family(), QStringLiteral("Playfair Display"));
    QCOMPARE(font.pixelSize(), 48);
    QCOMPARE(font.weight(), QFont::Bold);
    QVERIFY(font.italic());
    QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
    QCOMPARE(font.letterSpacing(), 4.0);
    // NoFontMerging keeps Qt from taking missing glyphs from other fonts. The strategy is a set of
    // flags, so only this bit is tested.
    QCOMPARE((font.styleStrategy() & QFont::NoFontMerging) != 0, ownFaceOnly);
}

void TestThemeUi::iconsAreDrawnFromTheFontByName()
{
    QQuickWindow* window = load(R"(
        import QtQuick
        import Orvelia
        Row {
            AppIcon { objectName: "filled"; name: "light_mode"; size: 24 }
            AppIcon { objectName: "outlined"; name: "dark_mode"; outlined: true; size: 24 }
            AppIcon { objectName: "byCode"; codepoint: 0xe8b6; size: 24 }
            Text { objectName: "plain"; text: "light_mode"; font.pixelSize: 24 }
        })");
    QVERIFY(window);
    // Measures the implicit width, which comes from the laid-out text and not from a size given to
    // the item. The name must exist in the QML above, because the result is used without a check.
    const auto width = [window](const char* name) {
        return findItem(window->contentItem(), QLatin1String(name))->implicitWidth();
    };
    // A ligature gives one square glyph where the name's letters would be
    // several times as wide.
    QVERIFY2(qAbs(width("filled") - 24) <= 1, qPrintable(QString::number(width("filled"))));
    QVERIFY2(qAbs(width("outlined") - 24) <= 1, qPrintable(QString::number(width("outlined"))));
    // This icon is given by its code point, so it needs no ligature and must still come out as
    // wide as the named ones.
    QVERIFY2(qAbs(width("byCode") - 24) <= 1, qPrintable(QString::number(width("byCode"))));
    // The counter-check: the same ten characters as ordinary text take more than 72 pixels, so a
    // width near 24 really proves that the ligature was used.
    QVERIFY(width("plain") > 3 * 24);
}

void TestThemeUi::dataEmojiAreDrawnInColour_data()
{
    QTest::addColumn<QString>("emoji");
    // Emoji whose default is the text presentation, with and without the
    // emoji variation selector, and one that is an emoji by default.
    QTest::newRow("sun with selector") << QString::fromUtf8("\xE2\x98\x80\xEF\xB8\x8F");
    // The row above without its last three bytes, which are the selector. Nothing in the text asks
    // for colour here, so the font has to bring it.
    QTest::newRow("sun alone") << QString::fromUtf8("\xE2\x98\x80");
    QTest::newRow("heart with selector") << QString::fromUtf8("\xE2\x9D\xA4\xEF\xB8\x8F");
    QTest::newRow("cross with selector") << QString::fromUtf8("\xE2\x9C\x9D\xEF\xB8\x8F");
    QTest::newRow("open book") << QString::fromUtf8("\xF0\x9F\x93\x96");
}

// A reading day's icon comes from the data: it is drawn in colour whatever
// its default presentation, and as one glyph.
void TestThemeUi::dataEmojiAreDrawnInColour()
{
    QFETCH(QString, emoji);
    QQuickWindow* window = load(R"(
        import QtQuick
        import Orvelia
        Rectangle {
            property alias emoji: label.text
            width: 120; height: 80
            color: "white"
            Text { id: label; objectName: "emoji"; x: 10; y: 10; textFormat: Text.PlainText; font: AppTheme.emojiFont(40) }
        })");
    QVERIFY(window);
    // Set through the alias after loading, so the emoji reaches the label as data and is not part
    // of the QML source.
    m_root->setProperty("emoji", emoji);
    QQuickItem* label = findItem(window->contentItem(), QStringLiteral("emoji"));
    QVERIFY(label);
    // Waits for a laid-out text first, because a width of 0 would pass the upper limit that
    // follows.
    QTRY_VERIFY(label->implicitWidth() > 0);
    // At a size of 40 one glyph stays below 70, while two of about that size side by side would
    // take around 80. A selector drawn as a glyph of its own would be noticed this way.
    QVERIFY2(label->implicitWidth() < 70, qPrintable(QString::number(label->implicitWidth())));
    // Colour: pixels far from any grey, not a monochrome glyph in the text colour.
    const auto colouredPixels = [window, label] {
        const QImage image = window->grabWindow();
        // Maps the label to window coordinates and rounds outwards to whole pixels. They are used
        // directly as positions in the image, which fits a device pixel ratio of 1.
        const QRect area = label->mapRectToScene(QRectF(0, 0, label->width(), label->height())).toAlignedRect();
        int count = 0;
        // The limits of the image are checked too, since a label reaching past the window would
        // otherwise lead to reads outside it.
        for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y) {
            for (int x = area.left(); x <= area.right() && x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Both values run from 0 to 255. Greys have saturation 0, but very dark pixels can
                // reach a high one by tiny differences: (10, 5, 5) has about 127 with a value of
                // 10. The second condition leaves those out.
                count += pixel.hsvSaturation() > 100 && pixel.value() > 60 ? 1 : 0;
            }
        }
        return count;
    };
    // Every attempt grabs the window anew, so an image taken before the emoji was drawn only costs
    // another round.
    QTRY_VERIFY2(colouredPixels() > 100, qPrintable(QString::number(colouredPixels())));
}

void TestThemeUi::selectorShowsAndSetsTheMode()
{
    QQuickWindow* window = load(R"(
        import QtQuick
        import Orvelia
        ThemeModeSelector {})");
    QVERIFY(window);
    // The same notifier the selector works on, so a click can be checked here without going
    // through the QML.
    ThemeModeNotifier* modes = m_scope->get<ThemeModeNotifier>();
    QList<QQuickItem*> segments;
    for (int i = 0; i < 3; ++i)
        segments.append(findItem(window->contentItem(), QStringLiteral("themeModeSegment%1").arg(i)));
    // A segment that was not found is in the list as null and would be used without a check below.
    QVERIFY(!segments.contains(nullptr));

    // The segments stand in the order light, dark, system, so the index in the lists below is the
    // place on screen and not the place in the cycle.
    QCOMPARE(segments.at(0)->property("text").toString(), QStringLiteral("Terang"));
    QCOMPARE(segments.at(1)->property("text").toString(), QStringLiteral("Gelap"));
    QCOMPARE(segments.at(2)->property("text").toString(), QStringLiteral("Sistem"));
    // Reads the properties again on each call, so the same lambda serves before and after a click.
    const auto selected = [&segments] {
        QList<bool> result;
        for (QQuickItem* segment : segments)
            result.append(segment->property("selected").toBool());
        return result;
    };
    // The store was cleared and no initial mode supplied, so System, the last segment, is selected
    // at the start.
    QCOMPARE(selected(), (QList<bool> { false, false, true }));

    click(segments.at(1));
    QCOMPARE(modes->mode(), ThemeModeNotifier::Dark);
    QCOMPARE(selected(), (QList<bool> { false, true, false }));
    QCOMPARE(QSettings().value(QStringLiteral("app_theme_mode")).toString(), QStringLiteral("dark"));
    QVERIFY(m_scope->get<AppTheme>()->isDark());

    // Choosing the selected segment keeps exactly one selected.
    click(segments.at(1));
    QCOMPARE(selected(), (QList<bool> { false, true, false }));
    // A click on another segment has to move the selection and clear the old one, even after the
    // repeated click.
    click(segments.at(0));
    QCOMPARE(modes->mode(), ThemeModeNotifier::Light);
    QCOMPARE(selected(), (QList<bool> { true, false, false }));
}

void TestThemeUi::cycleButtonCyclesWithItsToolTips()
{
    QQuickWindow* window = load(R"(
        import QtQuick
        import Orvelia
        ThemeModeCycleButton {})");
    QVERIFY(window);
    auto* button = findItem(window->contentItem(), QStringLiteral("themeModeCycleButton"));
    QVERIFY(button);
    ThemeModeNotifier* modes = m_scope->get<ThemeModeNotifier>();

    // Icon and tool tip describe the mode in force, not the one the next click brings. The first
    // row is repeated at the end to show that the third click leads back to System.
    const QList<std::tuple<ThemeModeNotifier::ThemeMode, QString, QString>> expected = {
        { ThemeModeNotifier::System, "brightness_auto", "Ikuti sistem" },
        { ThemeModeNotifier::Light, "light_mode", "Mode terang" },
        { ThemeModeNotifier::Dark, "dark_mode", "Mode gelap" },
        { ThemeModeNotifier::System, "brightness_auto", "Ikuti sistem" },
    };
    for (const auto& [mode, icon, toolTip] : expected) {
        QCOMPARE(modes->mode(), mode);
        QCOMPARE(modes->cycleIcon(), icon);
        QCOMPARE(modes->cycleToolTip(), toolTip);
        // The icon is also read from the button as drawn, since the notifier could report the
        // right name while the button still showed the old one.
        auto* content = button->property("contentItem").value<QQuickItem*>();
        QCOMPARE(content->property("name").toString(), icon);
        // Moves on to the mode of the next row: the click in the System row gives Light, which the
        // next round expects. The last click goes one step beyond the list, and only its stored
        // name is checked.
        click(button);
        QCOMPARE(QSettings().value(QStringLiteral("app_theme_mode")).toString(),
            ThemeModeNotifier::name(modes->mode()));
    }
}

void TestThemeUi::samplePageInBothThemes()
{
    // The real root with the sample page on its navigator, at 1280×800.
    QQmlComponent component(m_engine->qmlEngine(), QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
    // The root is a window itself, so load() is not used and m_host stays empty.
    m_root.reset(component.create());
    auto* window = qobject_cast<QQuickWindow*>(m_root.get());
    QVERIFY2(window, qPrintable(component.errorString()));
    // The pixel positions and the image size checked below belong to this size.
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem* navigator = findItem(window->contentItem(), QStringLiteral("appNavigator"));
    QVERIFY(navigator);
    // Wraps the navigator as a script value, so that its push function can be called as QML would
    // call it.
    QJSValue view = m_engine->qmlEngine()->toScriptValue(navigator);
    // The arguments are the page, no initial properties, and the operation without a transition,
    // so no sliding page gets into the pictures. The navigator is passed as the instance because
    // the function needs it as its this object.
    const QJSValue pushed
        = view.property(QStringLiteral("push"))
              .callWithInstance(view,
                  { QJSValue(QStringLiteral("qrc:/tst/SamplePage.qml")), QJSValue(QJSValue::UndefinedValue),
                      QJSValue(0 /* StackView.Immediate */) });
    // An exception thrown in the script does not reach C++; it comes back as an error value and
    // has to be asked for.
    QVERIFY2(!pushed.isError(), qPrintable(pushed.toString()));
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("samplePage")));

    // The folder comes from a macro that must be defined when this file is compiled. mkpath() also
    // succeeds if the folder already exists.
    const QString folder = QStringLiteral(ORVELIA_TEST_ARTEFACTS_DIR);
    QVERIFY(QDir().mkpath(folder));
    ThemeModeNotifier* modes = m_scope->get<ThemeModeNotifier>();
    for (const auto mode : { ThemeModeNotifier::Light, ThemeModeNotifier::Dark }) {
        modes->set(mode);
        // The expected colours come from the fixed light and dark themes and not from the running
        // AppTheme, so a theme that failed to switch cannot confirm itself.
        const ThemeData theme = mode == ThemeModeNotifier::Dark ? AppTheme::dark() : AppTheme::light();
        // Repeats the grab until the new background is drawn, since a mode change reaches the
        // screen only with a later frame. The point lies 20 pixels from the left and 20 above the
        // bottom of the 800 pixel high window. Comparing names means comparing #rrggbb without
        // alpha.
        QTRY_COMPARE(QColor(window->grabWindow().pixel(20, 780)).name(), theme.colorScheme.surface.name());
        const QImage image = window->grabWindow();
        QCOMPARE(image.size(), QSize(1280, 800));
        const QString name = mode == ThemeModeNotifier::Dark ? QStringLiteral("theme-sample-dark.png")
                                                             : QStringLiteral("theme-sample-light.png");
        // Saved before the two colour checks that follow, so the picture is there to look at if
        // one of them fails.
        QVERIFY(image.save(folder + QLatin1Char('/') + name));
        // The page background is the scheme's surface; the bar is brand navy.
        QCOMPARE(QColor(image.pixel(20, 780)).name(), theme.colorScheme.surface.name());
        // A point near the top right corner, 10 pixels from the edge and 4 below the top, where
        // the bar has its plain background.
        QCOMPARE(QColor(image.pixel(1270, 4)).name(), theme.brand.navy.name());
    }
}

// Supplies main(), with the moc file after it because the test class is declared in this source
// file.
QTEST_MAIN(TestThemeUi)
#include "tst_theme_ui.moc"
