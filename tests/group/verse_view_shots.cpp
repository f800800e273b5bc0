// Pictures of the reading text pieces for looking at them by eye: the
// verse view (paragraphs and list, with a long selection and highlights),
// a prologue as a reader sees it and the prologue editor's toolbar and
// field with its colour dialog, light and dark, compact and wide. Not a
// test; built on request (`--target verse_view_shots`) and run as
//     verse_view_shots <folder>
#include "core/config/AppEnv.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/alkitab/presentation/providers/ReaderSettingsNotifier.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/group/presentation/widgets/VerseViewState.h"

#include <DevServer.h>
#include <InMemorySecureStorage.h>
#include <QCoroTask>

#include <Engine.h>
#include <QuickItems.h>

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The verse number doubles as the id, so ids stay unique only while no number repeats within one
// list. The sample reading has 22 to 24 from chapter 3 and 1 to 5 from chapter 4, which do not
// collide.
ScriptureVerse verse(int bookId, const QString &abbr, const QString &chapter, int number, const QString &text,
                     const QString &title = QString(), bool newParagraph = false)
{
    ScriptureVerse v;
    v.id = number;
    v.scriptureBookId = bookId;
    v.abbr = abbr;
    v.chapter = chapter;
    v.verse = QString::number(number);
    v.text = text;
    // Without a title the field keeps the state ScriptureVerse gives it, rather than being
    // assigned an empty string.
    if (!title.isEmpty())
        v.title = title;
    v.isNewParagraph = newParagraph;
    return v;
}

// Shared by the verses, the book name map and the highlights, which must all agree on the book.
// main() replaces the 1 with the id found on the server before any of them is built; it stays 1 if
// no book matches.
int genesisId = 1;

// Built anew on each call, so it picks up the genesisId of that moment. The eight verses cross a
// chapter boundary, and 4:1 carries both a title and a new paragraph, while 3:24 starts a
// paragraph without a title.
QList<ScriptureVerse> reading()
{
    return {
        verse(genesisId, "Kej", "3", 22, "Berfirmanlah TUHAN Allah: \"Sesungguhnya manusia itu telah menjadi seperti salah satu dari Kita, tahu tentang yang baik dan yang jahat; maka sekarang jangan sampai ia mengulurkan tangannya dan mengambil pula dari buah pohon kehidupan itu dan memakannya, sehingga ia hidup untuk selama-lamanya.\""),
        verse(genesisId, "Kej", "3", 23, "Lalu TUHAN Allah mengusir dia dari taman Eden supaya ia mengusahakan tanah dari mana ia diambil."),
        verse(genesisId, "Kej", "3", 24, "Ia menghalau manusia itu dan di sebelah timur taman Eden ditempatkan-Nyalah beberapa kerub dengan pedang yang bernyala-nyala dan menyambar-nyambar, untuk menjaga jalan ke pohon kehidupan.", QString(), true),
        verse(genesisId, "Kej", "4", 1, "Kemudian manusia itu bersetubuh dengan Hawa, isterinya, dan mengandunglah perempuan itu, lalu melahirkan Kain; maka kata perempuan itu: \"Aku telah mendapat seorang anak laki-laki dengan pertolongan TUHAN.\"", "Kain dan Habel", true),
        verse(genesisId, "Kej", "4", 2, "Selanjutnya dilahirkannyalah Habel, adik Kain; dan Habel menjadi gembala kambing domba, Kain menjadi petani."),
        verse(genesisId, "Kej", "4", 3, "Setelah beberapa waktu lamanya, maka Kain mempersembahkan sebagian dari hasil tanah itu kepada TUHAN sebagai korban persembahan;"),
        verse(genesisId, "Kej", "4", 4, "Habel juga mempersembahkan korban persembahan dari anak sulung kambing dombanya, yakni lemak-lemaknya; maka TUHAN mengindahkan Habel dan korban persembahannya itu,"),
        verse(genesisId, "Kej", "4", 5, "tetapi Kain dan korban persembahannya tidak diindahkan-Nya. Lalu hati Kain menjadi sangat panas, dan mukanya muram."),
    };
}

// The C++ side reaches into this scene by name: the aliases verseView and editor and the object
// name "field" must keep matching the strings in shoot(). The right-hand column shows only above a
// width of 700, so it is there in the 1200 wide pictures and gone in the 420 wide ones.
const char *scene = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvelia

Rectangle {
    id: root
    Material.theme: AppTheme.isDark ? Material.Dark : Material.Light
    Material.accent: AppTheme.colors.primary
    Material.foreground: AppTheme.bodyTextColor
    property alias verseView: verses
    property alias editor: editor
    color: AppTheme.colors.surface

    HtmlTextEditingController {
        id: editor
        html: "<b>Prolog</b> hari ini: <span style=\"color:#1A2B4C\">biru dongker</span>, <i>miring</i>, <u>garis</u>\n&lt;baris kedua&gt; dengan <span style=\"color:#F44336\">merah</span>"
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        VerseView {
            id: verses
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 3
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 2
            visible: root.width > 700
            spacing: 12

            PrologueText {
                Layout.fillWidth: true
                html: "<p><b>Prolog</b> dari <span style=\"color:#1A2B4C\">server</span> &amp; <img src=\"http://127.0.0.1:9/x.png\">gambar</p><p><i>Paragraf</i> kedua<br>baris <u>baru</u></p>"
            }
            FormattingToolbar {
                Layout.fillWidth: true
                controller: editor
            }
            RichTextField {
                objectName: "field"
                Layout.fillWidth: true
                Layout.fillHeight: true
                controller: editor
                label: "Prolog"
            }
        }
    }
}
)";

// Takes one picture with a scene and window of its own. Theme and reading mode live in the shared
// scope and outlast the call, so each call sets both and does not depend on the one before.
// Returns false when the scene cannot be created or the picture cannot be saved.
bool shoot(Engine &engine, AppScope &scope, const QString &file, const QSize &size, bool dark, const QString &mode,
           bool select, bool picker)
{
    scope.get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    // Works on a copy and changes the reading mode alone, so the other reader settings are saved
    // back as they were.
    ReaderSettings settings = scope.get<ReaderSettingsNotifier>()->settings();
    settings.readingMode = mode;
    scope.get<ReaderSettingsNotifier>()->saveSettings(settings);
    QQmlComponent component(engine.qmlEngine());
    // The scene comes from the string; the URL only serves as the base for relative names and as
    // the file name in error messages, so nothing has to exist there.
    component.setData(scene, QUrl(QStringLiteral("qrc:/shots/Scene.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    // Null when the scene has errors, and also when its root is not a QQuickItem.
    if (!root) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    QQuickWindow window;
    window.resize(size);
    // This sets the visual parent only. The unique_ptr still owns the root, and since the window
    // is declared later it is destroyed first and merely lets go of the item.
    root->setParentItem(window.contentItem());
    // A window's content item does not resize its children, so the root needs the size itself; its
    // anchors and the 700 limit are worked out from it.
    root->setSize(size);
    auto *view = root->property("verseView").value<QQuickItem *>();
    auto *state = view->property("verseState").value<VerseViewState *>();
    state->setBookNameMap({ { genesisId, QStringLiteral("Kejadian") } });
    state->setVerseList(reading());
    if (select) {
        // Five toggles; read as positions in reading(), 3 to 7 are the verses 4:1 to 4:5.
        for (int i = 3; i < 8; ++i)
            state->toggleVerse(i);
    }
    window.show();
    QTest::qWaitForWindowExposed(&window);
    if (picker) {
        auto *field = findQuickItem(root.get(), QStringLiteral("field"));
        auto *editor = root->property("editor").value<QObject *>();
        // Called by name, so the controller's header is not needed here, but a renamed method
        // would show up only as a warning at run time. The range 0 to 6 matches the six letters of
        // "Prolog" at the start of the text.
        QMetaObject::invokeMethod(editor, "setSelection", Q_ARG(int, 0), Q_ARG(int, 6));
        Q_UNUSED(field);
        auto *button = findQuickItem(root.get(), QStringLiteral("colorButton"));
        // Keeps the event loop running so that the layout can settle before the button's position
        // is read.
        QTest::qWait(100);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Gives the dialog's opening and other pending updates time to be drawn before the window is
    // grabbed.
    QTest::qWait(500);
    return window.grabWindow().save(file);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QTemporaryDir preferences;
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaShots"));
    // Sends user settings to the temporary folder, so the saved theme and reading mode do not
    // touch real preferences. It must come before the first QSettings object, as existing ones
    // keep their path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    DevServer server;
    QString error;
    if (!server.loadData(DevServer::defaultDataPath(), &error) || server.listen() == 0)
        qFatal("stand-in service: %s", qPrintable(error));
    server.setRequestLog([](const QString &) {});
    // Comes after listen(), so that the address is that of the running server, and before the
    // engine and scope are made.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + server.baseUrl().toString());
    Engine engine { EngineProject(QStringLiteral("data")) };
    AppScope scope(&engine);
    InMemorySecureStorage storage(&engine);
    engine.qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    for (const ScriptureLibrary::Book &book : server.scripture().books(1)) {
        if (book.name == QLatin1String("Genesis"))
            genesisId = book.id;
    }
    // Two highlights of the demo reading, saved as a signed-in member would.
    auto login = scope.get<AuthNotifier>()->login(QStringLiteral("6281200000001"), QStringLiteral("member123"));
    // Blocks in an event loop until the login is through, because the highlights below are saved
    // for the member logged in.
    QCoro::waitFor(std::move(login));
    auto pink = scope.get<ArchiveNotifier>()->saveHighlight(genesisId, QStringLiteral("3"), QStringLiteral("4294947770"),
                                                            QStringLiteral("Kej 3:23-24"), { "23", "24" });
    QCoro::waitFor(std::move(pink));
    auto blue = scope.get<ArchiveNotifier>()->saveHighlight(genesisId, QStringLiteral("4"), QStringLiteral("4290437631"),
                                                            QStringLiteral("Kej 4:2"), { "2" });
    QCoro::waitFor(std::move(blue));
    bool ok = true;
    // Five pictures for each theme, ten in all. The &= does not short-circuit, so after a failed
    // picture the remaining ones are still taken and only the exit code tells of the failure.
    for (const bool dark : { false, true }) {
        const QString theme = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        ok &= shoot(engine, scope, folder + "/paragraph-wide" + theme + ".png", QSize(1200, 800), dark, "paragraph", false, false);
        ok &= shoot(engine, scope, folder + "/list-wide-selection" + theme + ".png", QSize(1200, 800), dark, "list", true, false);
        ok &= shoot(engine, scope, folder + "/paragraph-compact-selection" + theme + ".png", QSize(420, 800), dark, "paragraph", true, false);
        ok &= shoot(engine, scope, folder + "/list-compact" + theme + ".png", QSize(420, 800), dark, "list", false, false);
        // Needs the wide size: at 420 the column with the toolbar, and with it the colour button,
        // would be hidden.
        ok &= shoot(engine, scope, folder + "/editor-colour-dialog" + theme + ".png", QSize(1200, 800), dark, "paragraph", false, true);
    }
    return ok ? 0 : 1;
}
