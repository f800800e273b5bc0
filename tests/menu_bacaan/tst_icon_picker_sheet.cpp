#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/group/data/ReadingDayEmoji.h"
#include "features/menu_bacaan/presentation/widgets/IconPickerSheetState.h"

#include <Engine.h>
#include <QuickItems.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A window holding one sheet, which writes every answer into `answers` as
// "default" or "emoji:<text>".
const char *const s_window = R"qml(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    id: window
    property var answers: []
    width: 480
    height: 800
    visible: true
    IconPickerSheet {
        objectName: "sheet"
        onPicked: (useDefault, emoji) => window.answers = window.answers.concat([useDefault ? "default" : "emoji:" + emoji])
    }
}
)qml";

QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

/// The icon picker sheet: the recommendations with the current emoji
/// marked, the way back to the default icon only for a custom icon, one
/// answer for a choice from the strip, the button or the full picker, and
/// none when it closes otherwise.
class TestIconPickerSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void recommendationsMarkTheCurrentEmoji_data();
    void recommendationsMarkTheCurrentEmoji();
    void defaultButtonOnlyForACustomIcon_data();
    void defaultButtonOnlyForACustomIcon();
    void stripAnswersOnceByTapOrKeyboard();
    void fullPickerAnswersItsEmoji();
    void closingAnswersNothing();

private:
    /// Opens the sheet for those values and waits until it stands.
    bool openFor(const QString &current, const QString &defaultEmoji, bool hasCustomIcon);
    QStringList answers() const { return m_root->property("answers").toStringList(); }
    QQuickItem *item(const QString &name) const { return findQuickItem(m_window->contentItem(), name, true); }
    QQuickItem *overlayItem(const QString &name) const;

    QTemporaryDir m_preferences;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<QObject> m_root;
    QQuickWindow *m_window = nullptr;
    QObject *m_sheet = nullptr;
};

void TestIconPickerSheet::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_icon_picker_sheet"));
    // The picker keeps its recent emoji in the preferences: one folder per process.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestIconPickerSheet::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QSettings().clear();
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_engine->qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_engine->qmlEngine());
    component.setData(s_window, QUrl(QStringLiteral("qrc:/tst_icon_picker_sheet.qml")));
    m_root.reset(component.create());
    QVERIFY2(m_root, qPrintable(component.errorString()));
    m_window = qobject_cast<QQuickWindow *>(m_root.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_sheet = m_root->findChild<QObject *>(QStringLiteral("sheet"));
    QVERIFY(m_sheet);
}

void TestIconPickerSheet::cleanup()
{
    m_root.reset();
    m_window = nullptr;
    m_sheet = nullptr;
    m_engine.reset();
    m_scope.reset();
    AppEnv::reset();
    QSettings().clear();
}

bool TestIconPickerSheet::openFor(const QString &current, const QString &defaultEmoji, bool hasCustomIcon)
{
    QMetaObject::invokeMethod(m_sheet, "openFor", Q_ARG(QString, current), Q_ARG(QString, defaultEmoji),
                              Q_ARG(bool, hasCustomIcon));
    return QTest::qWaitFor([this] { return m_sheet->property("opened").toBool(); });
}

QQuickItem *TestIconPickerSheet::overlayItem(const QString &name) const
{
    // The window's root item holds the overlay with the popups.
    return findQuickItem(m_window->contentItem(), name, true);
}

void TestIconPickerSheet::recommendationsMarkTheCurrentEmoji_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("markedRow");
    QTest::newRow("first of the palette") << QStringLiteral("📖") << 0;
    QTest::newRow("with its variation selector") << QStringLiteral("\U0001F54A\uFE0F") << 2;
    QTest::newRow("last of the palette") << QStringLiteral("⛪") << 59;
    // The dove without the selector is another text than the palette's.
    QTest::newRow("selector missing") << QStringLiteral("\U0001F54A") << -1;
    QTest::newRow("not recommended") << QStringLiteral("😀") << -1;
    QTest::newRow("palette emoji inside a longer text") << QStringLiteral("📖📖") << -1;
    QTest::newRow("none") << QString() << -1;
}

// The strip offers the reading-day palette in its order, the current
// emoji (exact text) on the tint; anything else marks nothing.
void TestIconPickerSheet::recommendationsMarkTheCurrentEmoji()
{
    QFETCH(QString, current);
    QFETCH(int, markedRow);

    QVERIFY(openFor(current, QStringLiteral("📖"), true));
    QQuickItem *strip = overlayItem(QStringLiteral("iconPickerStrip"));
    QVERIFY(strip);
    auto *model = qobject_cast<IconPickerSheetState *>(strip->property("model").value<QObject *>());
    QVERIFY(model);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 60);
    QStringList shown;
    QList<int> marked;
    for (int row = 0; row < model->rowCount(); ++row) {
        shown.append(model->data(model->index(row), IconPickerSheetState::EmojiRole).toString());
        if (model->data(model->index(row), IconPickerSheetState::SelectedRole).toBool())
            marked.append(row);
    }
    // The same emoji, in the same order, as the days' own.
    QCOMPARE(shown, reading_day_emoji::palette());
    for (int day = 1; day <= 7; ++day)
        QCOMPARE(shown.at(day - 1), reading_day_emoji::readingDayEmoji(day));
    QCOMPARE(marked, markedRow < 0 ? QList<int> {} : QList<int> { markedRow });
    QCOMPARE(overlayItem(QStringLiteral("iconPickerCurrent"))->property("text").toString(),
             QStringLiteral("Sekarang: ") + current);

    // What the strip draws: the marked cell is in view and tinted, the others are not.
    QTRY_VERIFY(strip->property("contentItem").value<QQuickItem *>()->childItems().size() > 3);
    int tinted = 0;
    for (QQuickItem *cell : strip->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (cell->objectName() != QLatin1String("iconPickerCell") || !cell->isVisible())
            continue;
        const QColor fill = findQuickItem(cell, QStringLiteral("iconPickerCellBackground"))->property("color").value<QColor>();
        const bool isMarked = cell->property("index").toInt() == markedRow;
        QCOMPARE(fill.alpha() > 0, isMarked);
        if (isMarked) {
            ++tinted;
            const QRectF inStrip = cell->mapRectToItem(strip, cell->boundingRect());
            QVERIFY2(inStrip.left() >= 0 && inStrip.right() <= strip->width(), "the current emoji is scrolled into view");
        }
    }
    QCOMPARE(tinted, markedRow < 0 ? 0 : 1);
}

void TestIconPickerSheet::defaultButtonOnlyForACustomIcon_data()
{
    QTest::addColumn<bool>("hasCustomIcon");
    QTest::addColumn<QString>("defaultEmoji");
    QTest::addColumn<QString>("label");
    QTest::newRow("default icon in use") << false << QStringLiteral("📖") << QString();
    QTest::newRow("custom icon, reading without a day") << true << QStringLiteral("📖")
                                                         << QStringLiteral("Kembalikan ke ikon default (📖)");
    QTest::newRow("custom icon, day 5") << true << reading_day_emoji::readingDayEmoji(5)
                                        << QStringLiteral("Kembalikan ke ikon default (🌅)");
}

// Only a custom icon offers the way back; its label names the default
// icon, and a tap answers "use the default" once.
void TestIconPickerSheet::defaultButtonOnlyForACustomIcon()
{
    QFETCH(bool, hasCustomIcon);
    QFETCH(QString, defaultEmoji);
    QFETCH(QString, label);

    QVERIFY(openFor(QStringLiteral("🔥"), defaultEmoji, hasCustomIcon));
    QQuickItem *button = overlayItem(QStringLiteral("iconPickerDefaultButton"));
    if (!hasCustomIcon) {
        QVERIFY(!button);
        // Nor can the sheet be made to answer it.
        auto *icons = m_sheet->findChild<IconPickerSheetState *>();
        QVERIFY(!icons->pickDefault());
        QVERIFY(answers().isEmpty());
        return;
    }
    QVERIFY(button);
    QCOMPARE(button->property("text").toString(), label);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(button));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(button));
    QTRY_VERIFY(!m_sheet->property("visible").toBool());
    QCOMPARE(answers(), QStringList { QStringLiteral("default") });
}

// A tap on the current emoji still answers it; a second tap while the
// sheet leaves adds nothing. The keyboard picks from the strip too.
void TestIconPickerSheet::stripAnswersOnceByTapOrKeyboard()
{
    QVERIFY(openFor(QStringLiteral("✨"), QStringLiteral("📖"), false));
    QQuickItem *strip = overlayItem(QStringLiteral("iconPickerStrip"));
    QQuickItem *current = nullptr;
    for (QQuickItem *cell : strip->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (cell->objectName() == QLatin1String("iconPickerCell") && cell->property("index").toInt() == 1)
            current = cell;
    }
    QVERIFY(current);
    QCOMPARE(current->property("emoji").toString(), QStringLiteral("✨"));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(current));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(current));
    QTRY_VERIFY(!m_sheet->property("visible").toBool());
    QCOMPARE(answers(), QStringList { QStringLiteral("emoji:✨") });

    // Next opening: the strip has the focus at the current emoji; two steps
    // right and Enter pick the fourth; Space works the same.
    QVERIFY(openFor(QStringLiteral("✨"), QStringLiteral("📖"), false));
    QTRY_VERIFY(strip->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY(!m_sheet->property("visible").toBool());
    QVERIFY(openFor(QStringLiteral("😀"), QStringLiteral("📖"), false));
    QTRY_VERIFY(strip->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Space);
    QTRY_VERIFY(!m_sheet->property("visible").toBool());
    QCOMPARE(answers(), (QStringList { QStringLiteral("emoji:✨"), QStringLiteral("emoji:\U0001F33F"),
                                       QStringLiteral("emoji:📖") }));
}

// The full picker: eight emoji a row, no search, recents first; a choice
// answers the emoji's text.
void TestIconPickerSheet::fullPickerAnswersItsEmoji()
{
    QVERIFY(openFor(QStringLiteral("📖"), QStringLiteral("📖"), false));
    QQuickItem *picker = overlayItem(QStringLiteral("emojiPicker"));
    QVERIFY(picker);
    QVERIFY(!overlayItem(QStringLiteral("emojiSearchButton")));
    QVERIFY(overlayItem(QStringLiteral("emojiNoRecents")));
    QQuickItem *grid = overlayItem(QStringLiteral("emojiGrid"));
    QVERIFY(grid);
    const double cellWidth = grid->property("cellWidth").toDouble();
    QVERIFY2(cellWidth * 8 <= grid->width() && cellWidth * 9 > grid->width(),
             qPrintable(QStringLiteral("%1 in %2").arg(cellWidth).arg(grid->width())));

    QObject *model = picker->property("model").value<QObject *>();
    model->setProperty("category", 1);
    QQuickItem *first = nullptr;
    QTRY_VERIFY((first = findQuickItem(grid, QStringLiteral("emojiCell"), true)) != nullptr);
    QVERIFY(first->height() > 0);
    const QString emoji = first->property("emoji").toString();
    QCOMPARE(emoji, QStringLiteral("😀"));
    QVERIFY(first->childItems().last()->property("font").value<QFont>().pixelSize() <= 28);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centreOf(first));
    QTRY_VERIFY(!m_sheet->property("visible").toBool());
    QCOMPARE(answers(), QStringList { QStringLiteral("emoji:😀") });

    // Opened again, it shows the recents first, now holding that emoji.
    QVERIFY(openFor(QStringLiteral("😀"), QStringLiteral("📖"), true));
    QCOMPARE(model->property("category").toInt(), 0);
    QCOMPARE(model->property("recents").toStringList(), QStringList { QStringLiteral("😀") });
}

// Escape, a tap on the scrim and closing from code answer nothing; the
// next opening still takes its answer.
void TestIconPickerSheet::closingAnswersNothing()
{
    QVERIFY(openFor(QStringLiteral("📖"), QStringLiteral("📖"), true));
    // The content takes 0.8 of the window's height at opening.
    QCOMPARE(m_sheet->property("bodyHeight").toDouble(), 640.0);
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!m_sheet->property("visible").toBool());

    m_window->resize(480, 600);
    QTRY_COMPARE(m_window->contentItem()->height(), 600.0);
    QVERIFY(openFor(QStringLiteral("📖"), QStringLiteral("📖"), true));
    QCOMPARE(m_sheet->property("bodyHeight").toDouble(), 480.0);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(240, 20));
    QTRY_VERIFY(!m_sheet->property("visible").toBool());

    QVERIFY(openFor(QStringLiteral("📖"), QStringLiteral("📖"), true));
    QMetaObject::invokeMethod(m_sheet, "close");
    QTRY_VERIFY(!m_sheet->property("visible").toBool());
    QVERIFY(answers().isEmpty());

    QVERIFY(openFor(QStringLiteral("📖"), QStringLiteral("📖"), true));
    QVERIFY(m_sheet->findChild<IconPickerSheetState *>()->pickDefault());
    QTRY_VERIFY(!m_sheet->property("visible").toBool());
    QCOMPARE(answers(), QStringList { QStringLiteral("default") });
}

QTEST_MAIN(TestIconPickerSheet)
#include "tst_icon_picker_sheet.moc"
