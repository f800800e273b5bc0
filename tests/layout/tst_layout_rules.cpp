#include "core/layout/AppShortcuts.h"
#include "core/layout/FoldState.h"
#include "core/layout/MasterDetailGeometry.h"
#include "core/layout/PageFrame.h"
#include "core/layout/PageWidth.h"
#include "core/layout/ResponsiveGrid.h"
#include "core/layout/WindowSize.h"

#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(FoldState)
Q_DECLARE_METATYPE(QList<DisplayFeature>)

namespace {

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
    QCOMPARE(PageFrame::constrainedWidth(-10, 760), 0.0);

    QCOMPARE(PageFrame::bodyMinHeight(800, 24, 24), 752.0);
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
    const double w2 = (700.0 - 12) / 2;
    QTest::newRow("700: two columns of 344")
        << 700.0 << 1000.0 << five << 2
        << QList<QRectF> { { 0, 0, w2, 100 }, { w2 + 12, 0, w2, 120 }, { 0, 132, w2, 80 },
               { w2 + 12, 132, w2, 100 }, { 0, 244, w2, 60 } }
        << 304.0;
    const double w3 = (1000.0 - 24) / 3;
    QTest::newRow("1000: three columns of 325.33")
        << 1000.0 << 1000.0 << five << 3
        << QList<QRectF> { { 0, 0, w3, 100 }, { w3 + 12, 0, w3, 120 }, { 2 * (w3 + 12), 0, w3, 80 },
               { 0, 132, w3, 100 }, { w3 + 12, 132, w3, 60 } }
        << 232.0;
    QTest::newRow("999.9: two columns") << 999.9 << 1000.0 << QList<double> { 10 } << 2
                                        << QList<QRectF> { { 0, 0, (999.9 - 12) / 2, 10 } } << 10.0;
    QTest::newRow("599: one full-width column")
        << 599.0 << 1000.0 << QList<double> { 50, 70, 30 } << 1
        << QList<QRectF> { { 0, 0, 599, 50 }, { 0, 62, 599, 70 }, { 0, 144, 599, 30 } } << 174.0;
    QTest::newRow("600: two columns") << 600.0 << 1000.0 << QList<double> { 10, 10 } << 2
                                      << QList<QRectF> { { 0, 0, 294, 10 }, { 306, 0, 294, 10 } } << 10.0;
    QTest::newRow("never three columns")
        << 3000.0 << unbounded << QList<double> { 10, 10, 10 } << 2
        << QList<QRectF> { { 0, 0, 1494, 10 }, { 1506, 0, 1494, 10 }, { 0, 22, 1494, 10 } } << 32.0;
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
    for (const QRectF& tile : arrangement.tiles)
        QVERIFY(tile.right() <= width + 1e-9);
}

void TestLayoutRules::foldState_data()
{
    using F = DisplayFeature;
    QTest::addColumn<QList<DisplayFeature>>("features");
    QTest::addColumn<FoldState>("expected");

    const QRectF vertical(500, 0, 20, 800);
    const QRectF horizontal(0, 400, 800, 20);
    const QRectF notch(300, 0, 100, 30);
    QTest::newRow("no features (desktop)") << QList<DisplayFeature> {} << FoldState {};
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
    QTest::newRow("780: one pane") << 780.0 << 780.0 << flat << false << 780.0 << 0.0 << 0.0 << false;
    QTest::newRow("780.5: one pane") << 780.5 << 780.5 << flat << false << 780.5 << 0.0 << 0.0 << false;
    QTest::newRow("781: 360 + 1 + 420") << 781.0 << 781.0 << flat << true << 360.0 << 1.0 << 420.0 << false;
    QTest::newRow("781 beside a rail") << 781.0 << 861.0 << flat << true << 360.0 << 1.0 << 420.0 << false;
    QTest::newRow("1200") << 1200.0 << 1200.0 << flat << true << 360.0 << 1.0 << 839.0 << false;

    const auto book = [](double left, double width = 20) {
        return FoldState { FoldState::Posture::HalfOpenVerticalHinge, QRectF(left, 0, width, 800) };
    };
    QTest::newRow("book: hinge at 500 of 1000")
        << 1000.0 << 1000.0 << book(500) << true << 500.0 << 20.0 << 480.0 << true;
    QTest::newRow("book: hinge at 100, list at its minimum")
        << 1000.0 << 1000.0 << book(100) << true << 200.0 << 20.0 << 780.0 << true;
    QTest::newRow("book: hinge at 900, detail at its minimum")
        << 1000.0 << 1000.0 << book(900) << true << 560.0 << 20.0 << 420.0 << true;
    QTest::newRow("book: 600 wide has no room (L = 160)")
        << 600.0 << 600.0 << book(300) << false << 600.0 << 0.0 << 0.0 << false;
    QTest::newRow("book: split below 781")
        << 700.0 << 700.0 << book(250) << true << 250.0 << 20.0 << 430.0 << true;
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
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << int(AppShortcuts::SearchIntent);
    QTest::newRow("Meta+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::MetaModifier)
                            << int(AppShortcuts::SearchIntent);
    QTest::newRow("Ctrl+F on the keypad flag")
        << int(Qt::Key_F) << (Qt::ControlModifier | Qt::KeypadModifier) << int(AppShortcuts::SearchIntent);
    QTest::newRow("Ctrl+Shift+F") << int(Qt::Key_F) << (Qt::ControlModifier | Qt::ShiftModifier)
                                  << int(AppShortcuts::NoIntent);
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

QTEST_GUILESS_MAIN(TestLayoutRules)
#include "tst_layout_rules.moc"
