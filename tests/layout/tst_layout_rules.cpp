/*
 * Feeds numbers to the layout functions and string lists to two list models, and compares the
 * results with values worked out beforehand. The table-driven tests take their cases from a _data
 * function, many of them placed on either side of a limit. GridRows and ListSlice are tested by
 * changing a QStringListModel beneath them: signal spies count how each change is passed on, and a
 * model tester checks that the signals fit the contents. Small helpers turn a model's rows into
 * plain lists for comparison.
 */
#include "core/layout/AppShortcuts.h"
#include "core/layout/FoldState.h"
#include "core/layout/GridRows.h"
#include "core/layout/MasterDetailGeometry.h"
#include "core/layout/PageFrame.h"
#include "core/layout/PageWidth.h"
#include "core/layout/ResponsiveGrid.h"
#include "core/layout/WindowSize.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <limits>

// Lets both types be used as columns of the data tables and read back with QFETCH.
Q_DECLARE_METATYPE(FoldState)
Q_DECLARE_METATYPE(QList<DisplayFeature>)

namespace {

// Stands for "no limit": as a maximum it never cuts a width, and as a threshold no finite width
// reaches it.
constexpr double unbounded = std::numeric_limits<double>::infinity();

} // namespace

/// The arithmetic of the layout pieces, as tables at their boundaries.
class TestLayoutRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowSize_data();
    void windowSize();
    void pageWidths();
    void pageFrame();
    void responsiveGrid_data();
    void responsiveGrid();
    void gridRowsFollowTheWidthAndTheEntries();
    void listSliceFollowsItsSource_data();
    void listSliceFollowsItsSource();
    void listSliceFillsUp();
    void foldState_data();
    void foldState();
    void masterDetailGeometry_data();
    void masterDetailGeometry();
    void shortcutIntents_data();
    void shortcutIntents();
};

void TestLayoutRules::windowSize_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<bool>("coverScreen");
    // Each limit belongs to the class above it: 400 is no longer a cover screen, 600 is already
    // Medium and a tablet, 840 already Expanded. The widths are written as doubles because a
    // value's type must match its column.
    QTest::newRow("0") << 0.0 << int(WindowSize::Compact) << false << true;
    QTest::newRow("399.9") << 399.9 << int(WindowSize::Compact) << false << true;
    QTest::newRow("400") << 400.0 << int(WindowSize::Compact) << false << false;
    QTest::newRow("599.9") << 599.9 << int(WindowSize::Compact) << false << false;
    QTest::newRow("600") << 600.0 << int(WindowSize::Medium) << true << false;
    QTest::newRow("839.9") << 839.9 << int(WindowSize::Medium) << true << false;
    QTest::newRow("840") << 840.0 << int(WindowSize::Expanded) << true << false;
    QTest::newRow("2560") << 2560.0 << int(WindowSize::Expanded) << true << false;
}

void TestLayoutRules::windowSize()
{
    QFETCH(double, width);
    QFETCH(int, expected);
    QFETCH(bool, tablet);
    QFETCH(bool, coverScreen);
    QCOMPARE(int(WindowSize::of(width)), expected);
    QCOMPARE(WindowSize::isTablet(width), tablet);
    QCOMPARE(WindowSize::isCoverScreen(width), coverScreen);
}

void TestLayoutRules::pageWidths()
{
    QCOMPARE(PageWidth::maxWidth(PageWidth::Form), 480.0);
    QCOMPARE(PageWidth::maxWidth(PageWidth::Content), 760.0);
    QCOMPARE(PageWidth::maxWidth(PageWidth::Wide), 1080.0);
}

void TestLayoutRules::pageFrame()
{
    // Standard padding by window class; a given padding, zero included, wins.
    QCOMPARE(PageFrame::padding(true), 24.0);
    QCOMPARE(PageFrame::padding(false), 16.0);
    QCOMPARE(PageFrame::padding(true, 0), 0.0);
    QCOMPARE(PageFrame::padding(false, 0), 0.0);
    QCOMPARE(PageFrame::padding(false, 40), 40.0);

    QCOMPARE(PageFrame::constrainedWidth(500, 760), 500.0);
    QCOMPARE(PageFrame::constrainedWidth(1280, 760), 760.0);
    QCOMPARE(PageFrame::constrainedWidth(1280, unbounded), 1280.0);
    // A negative width gives 0, not a negative size.
    QCOMPARE(PageFrame::constrainedWidth(-10, 760), 0.0);

    QCOMPARE(PageFrame::bodyMinHeight(800, 24, 24), 752.0);
    // 30 - 24 - 24 would be -18; the minimum height stops at 0 when the padding takes more than
    // there is.
    QCOMPARE(PageFrame::bodyMinHeight(30, 24, 24), 0.0);
}

void TestLayoutRules::responsiveGrid_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("threeColumnWidth");
    QTest::addColumn<QList<double>>("heights");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<QRectF>>("tiles");
    QTest::addColumn<double>("height");

    const QList<double> five = { 100, 120, 80, 100, 60 };
    // Two columns share the width less one gap of 12, so each is 344. Rows are as high as their
    // tallest tile: 120, then 100, then 60. With gaps they start at 0, 132 and 244, and the grid
    // ends at 244 + 60 = 304.
    const double w2 = (700.0 - 12) / 2;
    QTest::newRow("700: two columns of 344")
        << 700.0 << 1000.0 << five << 2
        << QList<QRectF> { { 0, 0, w2, 100 }, { w2 + 12, 0, w2, 120 }, { 0, 132, w2, 80 },
               { w2 + 12, 132, w2, 100 }, { 0, 244, w2, 60 } }
        << 304.0;
    // Three columns leave two gaps of 12. The same five tiles now make two rows, and the height is
    // 120 + 12 + 100 = 232.
    const double w3 = (1000.0 - 24) / 3;
    QTest::newRow("1000: three columns of 325.33")
        << 1000.0 << 1000.0 << five << 3
        << QList<QRectF> { { 0, 0, w3, 100 }, { w3 + 12, 0, w3, 120 }, { 2 * (w3 + 12), 0, w3, 80 },
               { 0, 132, w3, 100 }, { w3 + 12, 132, w3, 60 } }
        << 232.0;
    // Just below the given threshold, which the 1000 row above meets exactly and so gets three
    // columns.
    QTest::newRow("999.9: two columns") << 999.9 << 1000.0 << QList<double> { 10 } << 2
                                        << QList<QRectF> { { 0, 0, (999.9 - 12) / 2, 10 } } << 10.0;
    // Each tile is a row of its own: 50 + 12 = 62, 62 + 70 + 12 = 144, and 144 + 30 = 174 in all.
    QTest::newRow("599: one full-width column")
        << 599.0 << 1000.0 << QList<double> { 50, 70, 30 } << 1
        << QList<QRectF> { { 0, 0, 599, 50 }, { 0, 62, 599, 70 }, { 0, 144, 599, 30 } } << 174.0;
    QTest::newRow("600: two columns") << 600.0 << 1000.0 << QList<double> { 10, 10 } << 2
                                      << QList<QRectF> { { 0, 0, 294, 10 }, { 306, 0, 294, 10 } } << 10.0;
    // An infinite threshold keeps even 3000 at two columns of (3000 - 12) / 2 = 1494; the third
    // tile starts a second row at 10 + 12 = 22.
    QTest::newRow("never three columns")
        << 3000.0 << unbounded << QList<double> { 10, 10, 10 } << 2
        << QList<QRectF> { { 0, 0, 1494, 10 }, { 1506, 0, 1494, 10 }, { 0, 22, 1494, 10 } } << 32.0;
    // The number of columns depends on the width alone, so it is 2 even with nothing to place; the
    // height has no stray gap.
    QTest::newRow("no tiles") << 800.0 << 1000.0 << QList<double> {} << 2 << QList<QRectF> {} << 0.0;
}

void TestLayoutRules::responsiveGrid()
{
    QFETCH(double, width);
    QFETCH(double, threeColumnWidth);
    QFETCH(QList<double>, heights);
    QFETCH(int, columns);
    QFETCH(QList<QRectF>, tiles);
    QFETCH(double, height);
    const ResponsiveGrid::Arrangement arrangement
        = ResponsiveGrid::arrange(width, 12, threeColumnWidth, heights);
    QCOMPARE(arrangement.columns, columns);
    QCOMPARE(arrangement.tiles, tiles);
    QCOMPARE(arrangement.height, height);
    // No tile may stick out on the right. The small tolerance allows for rounding, as a third of
    // 976 has no exact double.
    for (const QRectF& tile : arrangement.tiles)
        QVERIFY(tile.right() <= width + 1e-9);
}

namespace {

// One string per character, so that a short word can stand for a whole list of entries.
QStringList letters(const QString &text)
{
    QStringList list;
    for (const QChar c : text)
        list.append(QString(c));
    return list;
}

QStringList shown(const QAbstractItemModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.append(model.data(model.index(row, 0), Qt::DisplayRole).toString());
    return list;
}

// The index of the source entry each row begins with, which shows both the number of rows and how
// the entries are shared out.
QList<int> firstEntries(const GridRows &rows)
{
    QList<int> list;
    for (int row = 0; row < rows.rowCount(); ++row)
        list.append(rows.data(rows.index(row), GridRows::FirstEntryRole).toInt());
    return list;
}

} // namespace

// The rows of a grid: as many columns as the width takes, rows added and
// taken at the end as the entries come and go (a list keeps its place), laid
// out afresh only when the number of columns changes.
void TestLayoutRules::gridRowsFollowTheWidthAndTheEntries()
{
    // Declared before the rows that read it, so it is destroyed after them.
    QStringListModel entries(letters(QStringLiteral("abcdefg")));
    GridRows rows;
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    rows.setThreeColumnWidth(1000);
    rows.setWidth(700);
    rows.setSource(&entries);
    QCOMPARE(rows.columns(), 2);
    QCOMPARE(rows.tileWidth(), (700.0 - 12) / 2);
    // Seven entries in two columns make four rows, the last holding only "g".
    QCOMPARE(firstEntries(rows), (QList<int> { 0, 2, 4, 6 }));

    // Made after the set-up, so that the counts below start at 0 and cover only the changes that
    // follow.
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    // A width of the same number of columns: only the tiles widen.
    rows.setWidth(900);
    QCOMPARE(rows.tileWidth(), (900.0 - 12) / 2);
    QCOMPARE(resets.size(), 0);

    // An entry that fills the last row makes none; the next one does.
    entries.insertRows(7, 1);
    QCOMPARE(rows.rowCount(), 4);
    QCOMPARE(inserted.size(), 0);
    // Eleven entries need six rows. The two new ones must come as one insertion of rows 4 to 5;
    // the spy's arguments 1 and 2 are the first and last row.
    entries.insertRows(8, 3);
    QCOMPARE(firstEntries(rows), (QList<int> { 0, 2, 4, 6, 8, 10 }));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 4);
    QCOMPARE(inserted.first().at(2).toInt(), 5);

    // Fewer entries after a reset of the source: rows taken at the end, the others kept.
    entries.setStringList(letters(QStringLiteral("abcde")));
    QCOMPARE(firstEntries(rows), (QList<int> { 0, 2, 4 }));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(resets.size(), 0);

    // Three columns from 1000, one below 600: the rows laid out afresh.
    rows.setWidth(1000);
    QCOMPARE(rows.columns(), 3);
    QCOMPARE(rows.tileWidth(), (1000.0 - 24) / 3);
    QCOMPARE(firstEntries(rows), (QList<int> { 0, 3 }));
    QCOMPARE(resets.size(), 1);
    rows.setWidth(599);
    QCOMPARE(rows.columns(), 1);
    QCOMPARE(rows.tileWidth(), 599.0);
    QCOMPARE(firstEntries(rows), (QList<int> { 0, 1, 2, 3, 4 }));

    entries.setStringList({});
    QCOMPARE(rows.rowCount(), 0);
}

void TestLayoutRules::listSliceFollowsItsSource_data()
{
    // A small command: what to do, then a row for set, insert and remove, then the letters to put
    // in. The test splits it at the spaces.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    // Whether the slice has to reset, in contrast to passing on a plain change or nothing.
    QTest::addColumn<bool>("afresh");

    // The source "abcdef", the window of three from "d" on.
    QTest::newRow("value in the window") << "set 4 E" << letters(QStringLiteral("dEf")) << false;
    QTest::newRow("value before the window") << "set 0 A" << letters(QStringLiteral("def")) << false;
    QTest::newRow("entries after a full window") << "insert 6 xy" << letters(QStringLiteral("def")) << false;
    // The source becomes "xabcdef". The window stays at positions 3 to 5 and does not follow its
    // entries, so "c" moves in and "f" out.
    QTest::newRow("entry before the window") << "insert 0 x" << letters(QStringLiteral("cde")) << true;
    QTest::newRow("entry in the window") << "insert 4 x" << letters(QStringLiteral("dxe")) << true;
    // Only five entries are left, so the window of three can show just two.
    QTest::newRow("entry taken in the window") << "remove 3" << letters(QStringLiteral("ef")) << true;
    QTest::newRow("entry taken before the window") << "remove 1" << letters(QStringLiteral("ef")) << true;
    QTest::newRow("source reset") << "reset pqrst" << letters(QStringLiteral("st")) << true;
    QTest::newRow("source emptied") << "reset " << QStringList() << true;
}

// One row of a grid's cards: the source's values for its window, changes
// passed on as changes where the window's entries stay, shown afresh where
// they move.
void TestLayoutRules::listSliceFollowsItsSource()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    QFETCH(bool, afresh);

    QStringListModel entries(letters(QStringLiteral("abcdef")));
    ListSlice slice;
    QAbstractItemModelTester tester(&slice, QAbstractItemModelTester::FailureReportingMode::QtTest);
    slice.setSource(&entries);
    slice.setFirst(3);
    slice.setCount(3);
    QCOMPARE(shown(slice), letters(QStringLiteral("def")));
    QCOMPARE(slice.roleNames(), entries.roleNames());

    QSignalSpy resets(&slice, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&slice, &QAbstractItemModel::dataChanged);
    const QStringList words = change.split(QLatin1Char(' '));
    const QString &what = words.at(0);
    if (what == QLatin1String("set")) {
        const int row = words.at(1).toInt();
        QVERIFY(entries.setData(entries.index(row), words.at(2)));
        // A change in the window is passed on once, with the row counted from the window's start:
        // source row 4 becomes row 1. A change before the window sends nothing. The table sets
        // only rows 0 and 4, so no upper end is checked.
        QCOMPARE(changed.size(), row >= 3 ? 1 : 0);
        if (row >= 3)
            QCOMPARE(changed.first().at(0).toModelIndex().row(), row - 3);
    } else if (what == QLatin1String("insert")) {
        const int row = words.at(1).toInt();
        const QStringList added = letters(words.at(2));
        // The rows go in blank and get their letters one by one afterwards, so the slice must
        // follow both steps to show the expected text.
        QVERIFY(entries.insertRows(row, int(added.size())));
        for (int i = 0; i < added.size(); ++i)
            entries.setData(entries.index(row + i), added.at(i));
    } else if (what == QLatin1String("remove")) {
        QVERIFY(entries.removeRows(words.at(1).toInt(), 1));
    } else {
        entries.setStringList(letters(words.value(1)));
    }
    QCOMPARE(shown(slice), expected);
    // Asks only whether there was a reset, not how many, since one change may cause more than one.
    QCOMPARE(resets.size() > 0, afresh);
}

// A window that is not full (the grid's last row) fills up with the entries
// added after it: rows added, those it had kept.
void TestLayoutRules::listSliceFillsUp()
{
    QStringListModel entries(letters(QStringLiteral("abcd")));
    ListSlice slice;
    QAbstractItemModelTester tester(&slice, QAbstractItemModelTester::FailureReportingMode::QtTest);
    slice.setSource(&entries);
    slice.setFirst(3);
    slice.setCount(3);
    QCOMPARE(shown(slice), letters(QStringLiteral("d")));
    QSignalSpy resets(&slice, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&slice, &QAbstractItemModel::rowsInserted);

    // The source grows from 4 to 7 entries, but the window covers only 3 to 5. So two of the three
    // new entries show up, as rows 1 to 2 behind the "d" that stays.
    QVERIFY(entries.insertRows(4, 3));
    QCOMPARE(slice.rowCount(), 3);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    QCOMPARE(inserted.first().at(2).toInt(), 2);
    QVERIFY(entries.insertRows(7, 2));
    QCOMPARE(slice.rowCount(), 3);
    QCOMPARE(inserted.size(), 1);
    // Checked before setFirst() below, which moves the window and is free to reset.
    QCOMPARE(resets.size(), 0);

    // A window past the source's end shows nothing until entries reach it.
    slice.setFirst(20);
    QCOMPARE(slice.rowCount(), 0);
    // 9 + 12 = 21 entries, the last at index 20, which is just where the window begins.
    QVERIFY(entries.insertRows(9, 12));
    QCOMPARE(slice.rowCount(), 1);
}

void TestLayoutRules::foldState_data()
{
    using F = DisplayFeature;
    QTest::addColumn<QList<DisplayFeature>>("features");
    QTest::addColumn<FoldState>("expected");

    // The features carry no direction of their own: whether a hinge is vertical or horizontal
    // shows only in the shape of its rectangle, tall or wide.
    const QRectF vertical(500, 0, 20, 800);
    const QRectF horizontal(0, 400, 800, 20);
    const QRectF notch(300, 0, 100, 30);
    QTest::newRow("no features (desktop)") << QList<DisplayFeature> {} << FoldState {};
    // The cutout comes first but is passed over; only a fold or hinge sets the posture.
    QTest::newRow("cutout, then half-opened vertical hinge") << QList<DisplayFeature> {
        { F::Type::Cutout, F::State::Unknown, notch }, { F::Type::Hinge, F::State::HalfOpened, vertical }
    } << FoldState { FoldState::Posture::HalfOpenVerticalHinge, vertical };
    QTest::newRow("half-opened horizontal hinge")
        << QList<DisplayFeature> { { F::Type::Hinge, F::State::HalfOpened, horizontal } }
        << FoldState { FoldState::Posture::HalfOpenHorizontalHinge, horizontal };
    QTest::newRow("flat fold keeps its rectangle")
        << QList<DisplayFeature> { { F::Type::Fold, F::State::Flat, vertical } }
        << FoldState { FoldState::Posture::Flat, vertical };
    QTest::newRow("unknown state is flat")
        << QList<DisplayFeature> { { F::Type::Fold, F::State::Unknown, vertical } }
        << FoldState { FoldState::Posture::Flat, vertical };
    QTest::newRow("only a cutout") << QList<DisplayFeature> { { F::Type::Cutout, F::State::Unknown, notch } }
                                   << FoldState {};
    // The half-opened hinge in second place has no effect, so the order of the list matters.
    QTest::newRow("first hinge decides") << QList<DisplayFeature> {
        { F::Type::Fold, F::State::Flat, horizontal }, { F::Type::Hinge, F::State::HalfOpened, vertical }
    } << FoldState { FoldState::Posture::Flat, horizontal };
}

void TestLayoutRules::foldState()
{
    QFETCH(QList<DisplayFeature>, features);
    QFETCH(FoldState, expected);
    QVERIFY(FoldState::fromFeatures(features) == expected);
}

void TestLayoutRules::masterDetailGeometry_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<FoldState>("fold");
    QTest::addColumn<bool>("twoPane");
    QTest::addColumn<double>("listWidth");
    QTest::addColumn<double>("gapWidth");
    QTest::addColumn<double>("detailWidth");
    QTest::addColumn<bool>("splitAtHinge");

    const FoldState flat;
    // With a single pane the list takes the whole width, and gap and detail are 0. In every row of
    // this table the three widths add up to the available width.
    QTest::newRow("780: one pane") << 780.0 << 780.0 << flat << false << 780.0 << 0.0 << 0.0 << false;
    QTest::newRow("780.5: one pane") << 780.5 << 780.5 << flat << false << 780.5 << 0.0 << 0.0 << false;
    QTest::newRow("781: 360 + 1 + 420") << 781.0 << 781.0 << flat << true << 360.0 << 1.0 << 420.0 << false;
    // The available width decides, not that of the window, which is 80 wider here.
    QTest::newRow("781 beside a rail") << 781.0 << 861.0 << flat << true << 360.0 << 1.0 << 420.0 << false;
    // The list stays at 360; all further width goes to the detail pane.
    QTest::newRow("1200") << 1200.0 << 1200.0 << flat << true << 360.0 << 1.0 << 839.0 << false;

    const auto book = [](double left, double width = 20) {
        return FoldState { FoldState::Posture::HalfOpenVerticalHinge, QRectF(left, 0, width, 800) };
    };
    QTest::newRow("book: hinge at 500 of 1000")
        << 1000.0 << 1000.0 << book(500) << true << 500.0 << 20.0 << 480.0 << true;
    // The list is held at 200, so the split no longer lies on the hinge itself, yet splitAtHinge
    // stays true and the gap keeps the hinge's width.
    QTest::newRow("book: hinge at 100, list at its minimum")
        << 1000.0 << 1000.0 << book(100) << true << 200.0 << 20.0 << 780.0 << true;
    // The detail pane needs 420, which leaves the list 1000 - 20 - 420 = 560 at most.
    QTest::newRow("book: hinge at 900, detail at its minimum")
        << 1000.0 << 1000.0 << book(900) << true << 560.0 << 20.0 << 420.0 << true;
    // 600 - 20 - 420 leaves 160 for the list, less than its minimum of 200, so the split is given
    // up.
    QTest::newRow("book: 600 wide has no room (L = 160)")
        << 600.0 << 600.0 << book(300) << false << 600.0 << 0.0 << 0.0 << false;
    QTest::newRow("book: split below 781")
        << 700.0 << 700.0 << book(250) << true << 250.0 << 20.0 << 430.0 << true;
    // The hinge is given in window coordinates: 400 less the 100 beside the layout is 300. The
    // detail pane's 420 then limits the list to 700 - 20 - 420 = 260.
    QTest::newRow("book: layout right of a 100 rail")
        << 700.0 << 800.0 << book(400) << true << 260.0 << 20.0 << 420.0 << true;
    QTest::newRow("tabletop hinge is ignored")
        << 700.0 << 700.0
        << FoldState { FoldState::Posture::HalfOpenHorizontalHinge, QRectF(0, 400, 700, 20) } << false
        << 700.0 << 0.0 << 0.0 << false;
}

void TestLayoutRules::masterDetailGeometry()
{
    QFETCH(double, available);
    QFETCH(double, windowWidth);
    QFETCH(FoldState, fold);
    QFETCH(bool, twoPane);
    QFETCH(double, listWidth);
    QFETCH(double, gapWidth);
    QFETCH(double, detailWidth);
    QFETCH(bool, splitAtHinge);
    const MasterDetailGeometry geometry = MasterDetailGeometry::compute(available, windowWidth, fold);
    QCOMPARE(geometry.twoPane, twoPane);
    QCOMPARE(geometry.listWidth, listWidth);
    QCOMPARE(geometry.gapWidth, gapWidth);
    QCOMPARE(geometry.detailWidth, detailWidth);
    QCOMPARE(geometry.splitAtHinge, splitAtHinge);
}

void TestLayoutRules::shortcutIntents_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("intent");
    // A single modifier is an enumerator, not the flags type of the column, so it is wrapped; two
    // joined by "|" already have that type.
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << int(AppShortcuts::SearchIntent);
    QTest::newRow("Meta+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::MetaModifier)
                            << int(AppShortcuts::SearchIntent);
    // The keypad flag tells where a key sits and is not a key held down, so it must not spoil the
    // match.
    QTest::newRow("Ctrl+F on the keypad flag")
        << int(Qt::Key_F) << (Qt::ControlModifier | Qt::KeypadModifier) << int(AppShortcuts::SearchIntent);
    QTest::newRow("Ctrl+Shift+F") << int(Qt::Key_F) << (Qt::ControlModifier | Qt::ShiftModifier)
                                  << int(AppShortcuts::NoIntent);
    // Either modifier alone searches, but both together do not: the modifiers must match exactly.
    QTest::newRow("Ctrl+Meta+F") << int(Qt::Key_F) << (Qt::ControlModifier | Qt::MetaModifier)
                                 << int(AppShortcuts::NoIntent);
    QTest::newRow("Alt+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::AltModifier)
                           << int(AppShortcuts::NoIntent);
    QTest::newRow("F alone") << int(Qt::Key_F) << Qt::KeyboardModifiers() << int(AppShortcuts::NoIntent);
    QTest::newRow("Ctrl+G") << int(Qt::Key_G) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << int(AppShortcuts::NoIntent);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers()
                            << int(AppShortcuts::DismissIntent);
    QTest::newRow("Shift+Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << int(AppShortcuts::NoIntent);
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier)
                              << int(AppShortcuts::BackIntent);
    QTest::newRow("Alt+Left on the keypad") << int(Qt::Key_Left) << (Qt::AltModifier | Qt::KeypadModifier)
                                            << int(AppShortcuts::BackIntent);
    // Without Alt the arrow must yield no intent, so that it can still move the cursor in a text
    // field.
    QTest::newRow("Left alone") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << int(AppShortcuts::NoIntent);
    QTest::newRow("Ctrl+Alt+Left") << int(Qt::Key_Left) << (Qt::ControlModifier | Qt::AltModifier)
                                   << int(AppShortcuts::NoIntent);
    QTest::newRow("Alt+Right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::AltModifier)
                               << int(AppShortcuts::NoIntent);
}

void TestLayoutRules::shortcutIntents()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, intent);
    QCOMPARE(int(AppShortcuts::intentFor(key, modifiers)), intent);
}

// No window or item is created here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestLayoutRules)
#include "tst_layout_rules.moc"
