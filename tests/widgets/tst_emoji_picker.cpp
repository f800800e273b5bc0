/*
 * Tests the emoji catalogue, the EmojiPickerModel that lists it, and two QML pickers. The earlier
 * functions call the catalogue and the model directly; the last two load inline QML into a window
 * and work it with mouse and keys. Recents and skin tone pass from one model to the next through
 * the stored preferences, which init and cleanup both clear so that no function starts with
 * another's. Category 0 is the recents, so catalogue group n is category n + 1 throughout.
 */
#include "QuickItems.h"

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "core/widgets/EmojiCatalog.h"
#include "core/widgets/EmojiPickerModel.h"

#include <Engine.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Reads the rows through emojiAt in their order, so a comparison with a list checks the order as
// well as the contents, under whatever category, query and tone the model has at that moment.
QStringList shown(const EmojiPickerModel &model)
{
    QStringList emojis;
    for (int row = 0; row < model.rowCount(); ++row)
        emojis.append(model.emojiAt(row));
    return emojis;
}

} // namespace

/// The emoji picker: its table generated from Unicode's data (groups,
/// English names, skin tones), the recents kept in the preferences, and the
/// panel with the keyboard.
class TestEmojiPicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void groupsArePlausible();
    void searchByEnglishName_data();
    void searchByEnglishName();
    void skinTones();
    void recentsOrderAndLimit();
    void keyboard();
    void chatSheetKeepsItsSearch();

private:
    // Each test process keeps its recents and tone in a folder of its own:
    // the test functions run side by side as separate processes.
    QTemporaryDir m_preferences;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
};

void TestEmojiPicker::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // A default-constructed QSettings takes its file from these names and this path, so they are
    // set before init makes the first one.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_emoji_picker"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestEmojiPicker::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Cleared before the scope and the models exist, so that they start without recents or a
    // stored tone.
    QSettings().clear();
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
}

void TestEmojiPicker::cleanup()
{
    // The engine goes before the scope, as long as the scope is still there for QML objects that
    // may refer to it.
    m_engine.reset();
    m_scope.reset();
    AppEnv::reset();
    QSettings().clear();
}

// Unicode 15's groups in order, the bare components left out, each with a
// plausible number of emoji once the toned variants are folded in.
void TestEmojiPicker::groupsArePlausible()
{
    const QStringList groups = emoji_catalog::groupNames();
    QCOMPARE(groups, (QStringList { "Smileys & Emotion", "People & Body", "Animals & Nature", "Food & Drink",
                                    "Travel & Places", "Activities", "Objects", "Symbols", "Flags" }));
    // Lowest and highest count for each group, both allowed, matched to the names by position. The
    // comparison above stops the test if the number of groups changes, so at() stays within this
    // list.
    const QList<QPair<int, int>> ranges { { 140, 200 }, { 300, 450 }, { 120, 180 }, { 110, 160 }, { 190, 260 },
                                          { 70, 110 },  { 230, 300 }, { 190, 260 }, { 250, 290 } };
    int total = 0;
    for (int group = 0; group < groups.size(); ++group) {
        const int count = int(emoji_catalog::inGroup(group).size());
        QVERIFY2(count >= ranges.at(group).first && count <= ranges.at(group).second,
                 qPrintable(QStringLiteral("%1: %2").arg(groups.at(group)).arg(count)));
        total += count;
    }
    // An emoji that belongs to no group, or is listed in two, would make the sum differ from the
    // size of the whole table.
    QCOMPARE(total, int(emoji_catalog::all().size()));
    // No bare skin-tone swatch is offered on its own.
    const QString mediumTone = QStringLiteral("\U0001F3FD");
    QVERIFY(std::none_of(emoji_catalog::all().cbegin(), emoji_catalog::all().cend(),
                         [&](const emoji_catalog::Emoji &emoji) { return emoji.text == mediumTone; }));

    EmojiPickerModel model;
    // The tester listens to the model's signals and checks its indexes and row counts at each
    // change, and reports a breach as a failure of the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // One more than the groups, for the recents in front.
    QCOMPARE(model.categories().size(), groups.size() + 1);
    QCOMPARE(model.categories().first().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Recents"));
    model.setCategory(1);
    QCOMPARE(model.emojiAt(0), QStringLiteral("😀"));
    QCOMPARE(model.data(model.index(0), EmojiPickerModel::NameRole).toString(), QStringLiteral("grinning face"));
}

void TestEmojiPicker::searchByEnglishName_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("absent");
    // Both words have to match: thumbs down shares the first and must still be absent.
    QTest::newRow("two words") << "thumbs up" << "👍" << "👎";
    QTest::newRow("case ignored") << "FOLDED Hands" << "🙏" << "😀";
    // The cat face is named "grinning cat" and has both words; the plain cat lacks "grinning".
    QTest::newRow("words in any order") << "cat grinning" << "😺" << "🐈";
    // The two flags look nearly alike but are different pairs of letters, so the text tells them
    // apart where the eye may not.
    QTest::newRow("a flag by country") << "flag: indonesia" << "🇮🇩" << "🇲🇨";
    QTest::newRow("nothing matches") << "zzzqqq" << "" << "👍";
}

void TestEmojiPicker::searchByEnglishName()
{
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QFETCH(QString, absent);

    EmojiPickerModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Category 5 is Travel & Places, which holds none of the expected emoji, so finding them shows
    // that a query searches beyond the chosen category.
    model.setCategory(5);
    model.setQuery(query);
    const QStringList found = shown(model);
    // An empty expected text stands for no results at all; contains() could not express that.
    if (expected.isEmpty())
        QVERIFY(found.isEmpty());
    else
        QVERIFY2(found.contains(expected), qPrintable(found.join(QLatin1Char(' '))));
    QVERIFY(!found.contains(absent));
    // Clearing the query shows the category again.
    model.setQuery(QString());
    // Group 4 is category 5, the one set before the search. The full list is compared, so order
    // counts too.
    QCOMPARE(shown(model), [] {
        QStringList group;
        for (int i : emoji_catalog::inGroup(4))
            group.append(emoji_catalog::all().at(i).text);
        return group;
    }());
}

void TestEmojiPicker::skinTones()
{
    const auto &all = emoji_catalog::all();
    const auto thumbs = std::find_if(all.cbegin(), all.cend(),
                                     [](const emoji_catalog::Emoji &emoji) { return emoji.name == QLatin1String("thumbs up"); });
    QVERIFY(thumbs != all.cend());
    QVERIFY(thumbs->hasTones());
    // Tone n is the modifier at 0x1F3FA + n: tone 1 gives 0x1F3FB, tone 3 gives 0x1F3FD and tone 5
    // gives 0x1F3FF. The toned text is the plain emoji followed by that modifier.
    for (int tone = 1; tone <= 5; ++tone)
        QCOMPARE(thumbs->withTone(tone), QStringLiteral("👍") + QString::fromUcs4(std::u32string { char32_t(0x1F3FA + tone) }.data(), 1));
    // A two-person emoji takes the tone when both share it; a face has none.
    const auto handshake = std::find_if(all.cbegin(), all.cend(),
                                        [](const emoji_catalog::Emoji &emoji) { return emoji.name == QLatin1String("handshake"); });
    QVERIFY(handshake != all.cend() && handshake->hasTones());
    QCOMPARE(handshake->withTone(5), QStringLiteral("🤝🏿"));
    // Counts emoji and not their variants, as the toned forms are folded into one entry. A broken
    // reading of the tone data would push the number out of these wide bounds.
    const int withTones = int(std::count_if(all.cbegin(), all.cend(), [](const emoji_catalog::Emoji &e) { return e.hasTones(); }));
    QVERIFY2(withTones > 250 && withTones < 450, qPrintable(QString::number(withTones)));

    EmojiPickerModel model;
    model.setQuery(QStringLiteral("thumbs up"));
    // The tone changes while the results are already listed, so the rows must follow it without a
    // new query. It must also be stored at once, because the model made at the end reads it while
    // this one is still alive.
    model.setSkinTone(3);
    QVERIFY(shown(model).contains(QStringLiteral("👍🏽")));
    model.setQuery(QStringLiteral("grinning face"));
    QVERIFY(shown(model).contains(QStringLiteral("😀")));
    // The tone is kept for the next picker.
    QCOMPARE(EmojiPickerModel().skinTone(), 3);
}

void TestEmojiPicker::recentsOrderAndLimit()
{
    EmojiPickerModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A new model opens on the recents, which are empty here because init cleared the preferences.
    QCOMPARE(model.category(), 0);
    QVERIFY(model.showsNoRecents());
    QCOMPARE(model.rowCount(), 0);

    model.setCategory(1);
    // choose returns the emoji of a row and also records it as recent. Rows 1 and 0 give 😀, 😃 with
    // the newest first; the toned thumb goes in front of them; adding 😃 again moves it to the
    // front instead of listing it twice, which leaves 😃, 👍🏽, 😀.
    QCOMPARE(model.choose(1), QStringLiteral("😃"));
    QCOMPARE(model.choose(0), QStringLiteral("😀"));
    model.addRecent(QStringLiteral("👍🏽"));
    model.addRecent(QStringLiteral("😃"));
    QCOMPARE(model.recents(), (QStringList { "😃", "👍🏽", "😀" }));
    QVERIFY(!model.showsNoRecents());
    model.setCategory(0);
    QCOMPARE(shown(model), (QStringList { "😃", "👍🏽", "😀" }));

    // Kept across pickers; the oldest go past the limit.
    EmojiPickerModel again;
    // The second model reads the list while the first still exists, so each change has to be
    // stored when it is made and not on destruction.
    QCOMPARE(again.recents(), model.recents());
    const QList<int> animals = emoji_catalog::inGroup(2);
    // Adds exactly recentLimit different animals, enough to push out the three earlier entries.
    // The group must hold at least that many emoji, or at() would run past its end.
    for (int i = 0; i < EmojiPickerModel::recentLimit; ++i)
        again.addRecent(emoji_catalog::all().at(animals.at(i)).text);
    QCOMPARE(again.recents().size(), EmojiPickerModel::recentLimit);
    // The last one added stands first, which also shows that the limit cuts at the old end of the
    // list.
    QCOMPARE(again.recents().first(), emoji_catalog::all().at(animals.at(EmojiPickerModel::recentLimit - 1)).text);
    QVERIFY(!again.recents().contains(QStringLiteral("😀")));
    QCOMPARE(EmojiPickerModel().recents(), again.recents());
}

// Arrows move in the grid and Enter chooses; a category opens from its bar.
void TestEmojiPicker::keyboard()
{
    QQmlComponent component(m_engine->qmlEngine());
    component.setData(R"(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    id: window
    property string picked: ""
    width: 420
    height: 400
    visible: true
    EmojiPicker {
        objectName: "picker"
        anchors.fill: parent
        onChosen: (emoji) => window.picked = emoji
    }
})", QUrl(QStringLiteral("qrc:/tst_emoji_picker.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem *noRecents = findQuickItem(window->contentItem(), QStringLiteral("emojiNoRecents"));
    // With the preferences cleared, the picker opens on empty recents and shows the notice; its
    // disappearance below is the sign that the category has changed.
    QVERIFY(noRecents && noRecents->isVisible());
    QCOMPARE(noRecents->property("text").toString(), QStringLiteral("No Recents"));

    // The smileys, from the category bar.
    QQuickItem *bar = findQuickItem(window->contentItem(), QStringLiteral("emojiCategories"));
    QQuickItem *smileys = nullptr;
    for (QQuickItem *button : bar->property("contentItem").value<QQuickItem *>()->childItems()) {
        // An item without an index property reads as 0 here, so it can't be mistaken for button 1,
        // the first group after the recents.
        if (button->property("index").toInt() == 1)
            smileys = button;
    }
    QVERIFY(smileys);
    // The click needs window coordinates, so a point inside the button is mapped to the scene
    // first.
    QTest::mouseClick(window, Qt::LeftButton, {}, smileys->mapToScene(QPointF(20, 20)).toPoint());
    QTRY_VERIFY(!noRecents->isVisible());

    QQuickItem *grid = findQuickItem(window->contentItem(), QStringLiteral("emojiGrid"));
    // Key events go to the item with active focus, and after the click on the bar that need not be
    // the grid.
    grid->forceActiveFocus();
    // From the first cell the keys lead to 1, 2 and back to 1, and the second smiley is 😃.
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(root->property("picked").toString(), QStringLiteral("😃"));

    // The recents now start with it.
    QObject *model = root->findChild<QObject *>(QStringLiteral("picker"))->property("model").value<QObject *>();
    // The whole list is compared: choosing with Return records the emoji, while moving over other
    // cells records nothing.
    QCOMPARE(model->property("recents").toStringList(), QStringList { QStringLiteral("😃") });
}

// The chat's sheet keeps the picker as it was: cells of 44 with emoji at 26,
// as many columns as fit, and the search by name.
void TestEmojiPicker::chatSheetKeepsItsSearch()
{
    QQmlComponent component(m_engine->qmlEngine());
    component.setData(R"(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    id: window
    property string picked: ""
    width: 420
    height: 700
    visible: true
    EmojiPickerSheet {
        objectName: "sheet"
        onChosen: (emoji) => window.picked = emoji
    }
})", QUrl(QStringLiteral("qrc:/tst_emoji_picker_sheet.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QObject *sheet = root->findChild<QObject *>(QStringLiteral("sheet"));
    QMetaObject::invokeMethod(sheet, "open");
    // The sheet is searched and clicked only once it has finished opening, since its items may
    // still be moving before that.
    QTRY_VERIFY(sheet->property("opened").toBool());
    QQuickItem *overlay = window->contentItem();

    QQuickItem *grid = findQuickItem(overlay, QStringLiteral("emojiGrid"), true);
    QVERIFY(grid);
    // The cell stays at 44 instead of stretching to fill the row: a width of 420 has room for at
    // most 9 such columns, 396 in all.
    QCOMPARE(grid->property("cellWidth").toDouble(), 44.0);
    QCOMPARE(grid->property("cellHeight").toDouble(), 44.0);
    QQuickItem *search = findQuickItem(overlay, QStringLiteral("emojiSearchButton"), true);
    QVERIFY(search);
    QTest::mouseClick(window, Qt::LeftButton, {}, search->mapToScene(QPointF(24, 24)).toPoint());
    QQuickItem *field = nullptr;
    // The assignment sits inside the condition so that each try looks the field up again; it may
    // not exist until the click has been handled.
    QTRY_VERIFY((field = findQuickItem(overlay, QStringLiteral("emojiSearchField"), true)) != nullptr);
    // Typing before the field has focus would send the first letters elsewhere.
    QTRY_VERIFY(field->hasActiveFocus());
    // keyClick takes a plain char here, and toLatin1 gives 0 for a character outside Latin-1, so
    // the typed text has to stay within that set.
    for (const QChar c : QStringLiteral("thumbs up"))
        QTest::keyClick(window, c.toLatin1());
    QQuickItem *cell = nullptr;
    // The cell is looked up anew on each try, because the results may replace the cells while the
    // query is being typed.
    QTRY_VERIFY((cell = findQuickItem(grid, QStringLiteral("emojiCell"), true)) != nullptr
                && cell->property("emoji").toString() == QStringLiteral("👍"));
    QCOMPARE(cell->width(), 44.0);
    // Relies on the emoji's text being the last child of the cell; a child added after it would be
    // measured instead.
    QCOMPARE(cell->childItems().last()->property("font").value<QFont>().pixelSize(), 26);
    // Sent straight after typing, with no arrow key or click, so Return has to choose the first
    // result.
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(root->property("picked").toString(), QStringLiteral("👍"));
}

QTEST_MAIN(TestEmojiPicker)
#include "tst_emoji_picker.moc"
