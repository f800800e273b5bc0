/*
 * Checks the rich-text model twice: directly, by feeding it text, carets and selections, and
 * through a real QML field and toolbar driven by key presses and mouse clicks. Both ways end in
 * the same two readings: the compact string built by shape(), which shows where styles begin and
 * end, and toHtml(), which shows how they are written out. In the QML tests the field and the
 * controller must agree on text and selection, since keys go to the field while the checks read
 * the controller. Those tests wait for exposure, layout and focus before sending input.
 */
#include "core/utils/AppScope.h"
#include "features/menu_bacaan/presentation/widgets/HtmlTextEditingController.h"

#include <Engine.h>
#include <QuickItems.h>
#include <QtQuickTest/quicktest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextCursor>
#include <QTextDocument>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

/// "text:style" per run of equal styles ("b", "i", "u", "#RRGGBB", "-").
QString shape(const HtmlTextEditingController &editor)
{
    // For "<b>ab</b>cd" the result is "ab:b|cd:-". Style letters are added in the fixed order b,
    // i, u and then the colour, so equal styles give equal strings.
    QStringList runs;
    for (const HtmlTextEditingController::Run &run : editor.runs()) {
        QString name;
        if (run.style.bold)
            name += QLatin1Char('b');
        if (run.style.italic)
            name += QLatin1Char('i');
        if (run.style.underline)
            name += QLatin1Char('u');
        // The mask drops the alpha byte and the padding keeps six digits, so 0xFFF44336 prints as
        // "#F44336". Upper-casing touches the colour alone; the b, i and u before it stay small.
        if (run.style.color)
            name += QStringLiteral("#%1").arg(*run.style.color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
        // The text is cut out by the run's own start and length, so wrong run bounds show up as
        // wrong text and not just as a wrong style.
        runs.append(editor.text().mid(run.start, run.length) + QLatin1Char(':') + (name.isEmpty() ? "-" : name));
    }
    return runs.join(QLatin1Char('|'));
}

} // namespace

/// The rich-text editing model: styles follow typing, the toggles and the
/// colour act on the selection, and a real field with its toolbar drives it.
class TestRichTextEditing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test pairs slots by name: the one ending in _data fills the table, then the slot without
    // the suffix runs once per row.
    void typingTakesTheStyleBefore_data();
    void typingTakesTheStyleBefore();
    void togglesOnAMixedSelection();
    void colourOfTheSelection();
    void nothingChangesWithoutASelection();
    void fieldAndToolbarEditTheText();
    void typingOverASelectionInTheField_data();
    void typingOverASelectionInTheField();
};

void TestRichTextEditing::initTestCase()
{
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, so it is
    // set here, ahead of the first test.
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void TestRichTextEditing::typingTakesTheStyleBefore_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("expected");

    // Each edit is the field's new text and its caret after the change,
    // starting from bold "ab" then plain "cd".
    QTest::newRow("before the bold run") << QStringList { "xabcd@1" } << "x:-|ab:b|cd:-";
    // The text grew by one and the caret is at 2, so the new character sits at index 1, after the
    // bold "a", and becomes bold.
    QTest::newRow("inside the bold run") << QStringList { "axbcd@2" } << "axb:b|cd:-";
    // On the border between two runs the left one wins: index 2 follows the bold "b", although
    // plain "c" comes next.
    QTest::newRow("right after the bold run") << QStringList { "abxcd@3" } << "abx:b|cd:-";
    QTest::newRow("inside the plain run") << QStringList { "abcxd@4" } << "ab:b|cxd:-";
    QTest::newRow("pasted inside") << QStringList { "axyzbcd@4" } << "axyzb:b|cd:-";
    // Caret 1 and two characters fewer mean that indexes 1 and 2, "bc", went away; "a" and "d"
    // keep their own styles.
    QTest::newRow("selection deleted") << QStringList { "ad@1" } << "a:b|d:-";
    // Nothing stands before index 0, yet "xyz" is bold because it replaces the bold "ab". A pure
    // insertion at the same place, as in the first row, stays plain.
    QTest::newRow("selection replaced by longer text") << QStringList { "xyzcd@3" } << "xyz:b|cd:-";
    QTest::newRow("selection replaced by shorter text") << QStringList { "aQ@2" } << "aQ:b";
    // Two edits on one controller: once the text is empty no style is left to continue, so the old
    // bold does not come back.
    QTest::newRow("all deleted, typed again") << QStringList { "@0", "baru@4" } << "baru:-";
}

void TestRichTextEditing::typingTakesTheStyleBefore()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, expected);
    HtmlTextEditingController editor(QStringLiteral("<b>ab</b>cd"));
    QCOMPARE(shape(editor), QStringLiteral("ab:b|cd:-"));
    for (const QString &edit : edits) {
        // The split is at the last "@", so "@0" gives an empty text with caret 0, and the text
        // itself may contain that sign.
        const int caret = edit.section(QLatin1Char('@'), -1).toInt();
        // The caret is passed twice, as a selection with equal ends, which is what a field has
        // just after typing.
        editor.setValue(edit.section(QLatin1Char('@'), 0, -2), caret, caret);
    }
    QCOMPARE(shape(editor), expected);
    // The model keeps one style per QChar of the text; an edit that changed one without the other
    // would shift every later style.
    QCOMPARE(editor.styles().size(), editor.text().size());
}

void TestRichTextEditing::togglesOnAMixedSelection()
{
    HtmlTextEditingController editor(QStringLiteral("<b>ab</b><i>cd</i>"));
    // The end is exclusive: 1 to 3 covers "b" and "c", one bold and one italic.
    editor.setSelection(1, 3);
    // Partly bold: all of it becomes bold, italic stays where it was.
    editor.toggleBold();
    QCOMPARE(shape(editor), QStringLiteral("ab:b|c:bi|d:i"));
    // Entirely bold: bold goes from all of it.
    editor.toggleBold();
    QCOMPARE(shape(editor), QStringLiteral("a:b|b:-|cd:i"));
    editor.setSelection(0, 4);
    editor.toggleUnderline();
    // Before this call only "c" and "d" are italic, so the toggle sets italic on all four, by the
    // same rule as for bold above.
    editor.toggleItalic();
    QCOMPARE(shape(editor), QStringLiteral("a:biu|bcd:iu"));
    // Tags nest as bold, italic, underline from the outside in, and each run closes its tags
    // before the next run opens its own.
    QCOMPARE(editor.toHtml(), QStringLiteral("<b><i><u>a</u></i></b><i><u>bcd</u></i>"));
    // A selection reaching past the text touches only what exists.
    editor.setSelection(2, 40);
    // The range 2 to 40 comes down to "cd", which is entirely italic, so this toggle removes
    // italic there.
    editor.toggleItalic();
    QCOMPARE(shape(editor), QStringLiteral("a:biu|b:iu|cd:u"));
}

void TestRichTextEditing::colourOfTheSelection()
{
    HtmlTextEditingController editor(QStringLiteral("<b>merah</b> hijau"));
    editor.setSelection(0, 5);
    editor.changeColor(QVariant(QColor(0xF4, 0x43, 0x36)));
    // Index 5, the space, is left out of both selections and therefore forms an uncoloured run of
    // its own.
    editor.setSelection(6, 11);
    // A colour with some transparency is stored opaque.
    editor.changeColor(QVariant(QColor::fromRgba(0x804CAF50)));
    QCOMPARE(shape(editor), QStringLiteral("merah:b#F44336| :-|hijau:#4CAF50"));
    QCOMPARE(editor.toHtml(), QStringLiteral("<b><span style=\"color:#F44336\">merah</span></b> "
                                             "<span style=\"color:#4CAF50\">hijau</span>"));
    // Null clears it: the text is written without a span.
    editor.changeColor(QVariant::fromValue(nullptr));
    QCOMPARE(editor.toHtml(), QStringLiteral("<b><span style=\"color:#F44336\">merah</span></b> hijau"));
    editor.setSelection(0, 3);
    editor.changeColor(QVariant());
    // Clearing 0 to 3 splits the coloured word after "mer". An invalid QVariant clears just as a
    // null one does, and the space and "hijau", now alike, merge into one run.
    QCOMPARE(shape(editor), QStringLiteral("mer:b|ah:b#F44336| hijau:-"));
}

void TestRichTextEditing::nothingChangesWithoutASelection()
{
    HtmlTextEditingController editor(QStringLiteral("<u>abc</u>"));
    QSignalSpy changed(&editor, &HtmlTextEditingController::changed);
    // Both forms of "no selection" are tried: the -1 pair and a caret with equal ends.
    for (const auto &[start, end] : { std::pair { -1, -1 }, std::pair { 2, 2 } }) {
        editor.setSelection(start, end);
        // Emptied after setSelection(), so the count below covers the four editing calls alone.
        changed.clear();
        editor.toggleBold();
        editor.toggleItalic();
        editor.toggleUnderline();
        editor.changeColor(QVariant(QColor(Qt::red)));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(shape(editor), QStringLiteral("abc:u"));
    }
    // An empty start and its written form.
    HtmlTextEditingController empty;
    QCOMPARE(empty.text(), QString());
    QVERIFY(empty.styles().isEmpty());
    QCOMPARE(empty.toHtml(), QString());
}

void TestRichTextEditing::fieldAndToolbarEditTheText()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Engine engine { EngineProject(QStringLiteral("data")) };
    // Declared after the engine it points to, so it is destroyed first.
    AppScope scope(&engine);
    QQmlEngine *qml = engine.qmlEngine();
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(qml);
    // The alias makes the controller reachable from C++, and toolbar and field share that one
    // object, which is how a button can style what is selected in the field.
    component.setData(R"(
import QtQuick
import QtQuick.Controls
import Orvelia

Column {
    width: 500
    property alias editor: editor

    HtmlTextEditingController {
        id: editor
        html: "<b>ab</b>cd"
    }
    FormattingToolbar {
        width: parent.width
        controller: editor
    }
    RichTextField {
        objectName: "field"
        width: parent.width
        height: 160
        controller: editor
        label: "Prolog"
    }
}
)",
                      QUrl(QStringLiteral("qrc:/test/Editor.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *editor = root->property("editor").value<HtmlTextEditingController *>();
    QVERIFY(editor);
    QQuickWindow window;
    window.resize(500, 600);
    // This sets the visual parent only; the unique_ptr still owns the item.
    root->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QQuickTest::qWaitForPolish(&window));

    auto *field = findQuickItem(root.get(), QStringLiteral("field"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("abcd"));
    const auto clickOn = [&](QQuickItem *target) {
        QVERIFY(target);
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        // The mouse event needs window coordinates, so the centre is mapped from the item to the
        // scene after pending layout is done.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    };
    clickOn(field);
    QTRY_VERIFY(field->hasActiveFocus());

    // Typed at the end, right after the bold run, at the start.
    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&window, 'e');
    QTest::keyClick(&window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Right);
    QTest::keyClick(&window, Qt::Key_Right);
    QTest::keyClick(&window, 'x');
    QTest::keyClick(&window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&window, 'y');
    // The text grows from "abcd" to "abcde", "abxcde" and "yabxcde"; "e" continues the plain run,
    // "x" the bold one, and "y" has nothing before it.
    QTRY_COMPARE(shape(*editor), QStringLiteral("y:-|abx:b|cde:-"));

    // Select "cde" and make it italic from the keyboard, bold from the toolbar.
    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&window, Qt::Key_Left, Qt::ShiftModifier);
    // The caret moved backwards from 7 to 4, but the controller reports the ends in ascending
    // order.
    QTRY_COMPARE(editor->selectionStart(), 4);
    QCOMPARE(editor->selectionEnd(), 7);
    QTest::keyClick(&window, Qt::Key_I, Qt::ControlModifier);
    // The selection has to survive the click on the toolbar, otherwise bold would have nothing to
    // act on.
    clickOn(findQuickItem(root.get(), QStringLiteral("boldButton")));
    QCOMPARE(shape(*editor), QStringLiteral("y:-|abx:b|cde:bi"));

    // The colour dialog: a swatch colours the selection and closes it.
    clickOn(findQuickItem(root.get(), QStringLiteral("colorButton")));
    QQuickItem *red = nullptr;
    // A popup is shown in the window's overlay and not below the root item, hence the search from
    // the window's content item.
    QTRY_VERIFY((red = findQuickItem(window.contentItem(), QStringLiteral("textColor:2"), true)));
    // Found is not yet clickable: the swatch needs a size and a place in the scene before its
    // centre means anything.
    QTRY_VERIFY(red->isVisible() && red->width() > 0 && red->mapToScene(QPointF()).x() > 0);
    clickOn(red);
    QTRY_COMPARE(shape(*editor), QStringLiteral("y:-|abx:b|cde:bi#F44336"));
    QTRY_VERIFY(!findQuickItem(window.contentItem(), QStringLiteral("textColor:2"), true));
    // "Tutup" closes it without a change; the first swatch clears the colour.
    clickOn(findQuickItem(root.get(), QStringLiteral("colorButton")));
    QQuickItem *close = nullptr;
    QTRY_VERIFY((close = findQuickItem(window.contentItem(), QStringLiteral("textColorClose"), true)));
    QTRY_VERIFY(close->mapToScene(QPointF()).x() > 0);
    clickOn(close);
    QTRY_VERIFY(!findQuickItem(window.contentItem(), QStringLiteral("textColorClose"), true));
    QCOMPARE(shape(*editor), QStringLiteral("y:-|abx:b|cde:bi#F44336"));
    clickOn(findQuickItem(root.get(), QStringLiteral("colorButton")));
    QQuickItem *none = nullptr;
    QTRY_VERIFY((none = findQuickItem(window.contentItem(), QStringLiteral("textColor:0"), true)));
    QTRY_VERIFY(none->mapToScene(QPointF()).x() > 0);
    clickOn(none);
    QTRY_COMPARE(shape(*editor), QStringLiteral("y:-|abx:b|cde:bi"));

    // The field draws what the model holds.
    auto *document = field->property("textDocument").value<QQuickTextDocument *>()->textDocument();
    QTextCursor cursor(document);
    // charFormat() describes the character before the cursor, so positions 2, 6 and 1 look at "a",
    // "d" and "y" in "yabxcde".
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(6);
    QVERIFY(cursor.charFormat().fontItalic());
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
    QCOMPARE(editor->toHtml(), QStringLiteral("y<b>abx</b><b><i>cde</i></b>"));
}

void TestRichTextEditing::typingOverASelectionInTheField_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("stored");

    // "bcde" is selected with the keyboard, then typed over.
    QTest::newRow("shorter text keeps the start's style") << "<b>ab</b><i>cd</i><u>ef</u>" << "X" << "aX:b|f:u"
                                                          << "<b>aX</b><u>f</u>";
    QTest::newRow("typing on continues the start's style")
            << "<b>ab</b><i>cd</i><u>ef</u>" << "XYZWV" << "aXYZWV:b|f:u" << "<b>aXYZWV</b><u>f</u>";
    QTest::newRow("no-break spaces are kept") << QString::fromUtf8("abcde\u00A0f") << QString::fromUtf8("x\u00A0y")
                                              << QString::fromUtf8("ax\u00A0y\u00A0f:-")
                                              << QString::fromUtf8("ax\u00A0y\u00A0f");
}

void TestRichTextEditing::typingOverASelectionInTheField()
{
    QFETCH(QString, html);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(QString, stored);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Engine engine { EngineProject(QStringLiteral("data")) };
    AppScope scope(&engine);
    QQmlEngine *qml = engine.qmlEngine();
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(qml);
    component.setData(R"(
import QtQuick
import Orvelia

RichTextField {
    width: 500
    height: 160
    label: "Prolog"
    controller: HtmlTextEditingController {}
}
)",
                      QUrl(QStringLiteral("qrc:/test/Field.qml")));
    std::unique_ptr<QQuickItem> field(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(field, qPrintable(component.errorString()));
    auto *editor = field->property("controller").value<HtmlTextEditingController *>();
    QVERIFY(editor);
    // The content is set after the field is bound to its controller, so the field has to follow a
    // later change of the model.
    editor->setHtml(html);
    QQuickWindow window;
    window.resize(500, 200);
    field->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->forceActiveFocus();
    QTRY_VERIFY(field->hasActiveFocus());

    QTest::keyClick(&window, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Right);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&window, Qt::Key_Right, Qt::ShiftModifier);
    // One step right puts the anchor at 1, and four extending steps bring the end to 5, which
    // leaves "a" and "f" outside.
    QTRY_COMPARE(editor->selectionEnd(), 5);
    QCOMPARE(editor->selectionStart(), 1);
    // Every typed character is Latin-1 (the no-break space too).
    for (const QChar character : typed)
        QTest::keyClick(&window, character.toLatin1());
    QTRY_COMPARE(shape(*editor), expected);
    QCOMPARE(editor->toHtml(), stored);
    // The field's own text property gives a no-break space as a space.
    QCOMPARE(field->property("text").toString(), QString(editor->text()).replace(QChar(0x00A0), QLatin1Char(' ')));
}

QTEST_MAIN(TestRichTextEditing)
#include "tst_rich_text_editing.moc"
