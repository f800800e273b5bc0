// Pictures of the icon picker sheet and the display settings page for a
// look by eye, light and dark, compact and wide. Not a test; built on
// request (`--target menu_display_shots`) and run as
//     menu_display_shots <folder>
#include "core/config/AppEnv.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The page fills the window, and the sheet is declared beside it so that one scene serves both
// kinds of picture. shoot() finds the sheet by its object name.
const char *const s_window = R"qml(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    visible: true
    color: AppTheme.colors.surface
    Loader {
        anchors.fill: parent
        source: "qrc:/Orvelia/features/menu_bacaan/presentation/display/PengaturanTampilanPage.qml"
    }
    IconPickerSheet { objectName: "sheet" }
}
)qml";

// Takes one picture with an engine and scope of its own, so the theme set for one does not reach
// the next. Returns false if the window cannot be created or exposed, or the image cannot be
// saved.
bool shoot(const QString &folder, const QString &name, const QSize &size, bool dark, bool sheet, bool custom)
{
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    Engine engine(EngineProject(QStringLiteral("data")));
    AppScope scope(&engine);
    engine.qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    // Set before the scene is created, so it is built in the wanted theme from the start.
    scope.get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    QQmlComponent component(engine.qmlEngine());
    component.setData(s_window, QUrl(QStringLiteral("qrc:/menu_display_shots.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    window->resize(size);
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    if (sheet) {
        QObject *picker = window->findChild<QObject *>(QStringLiteral("sheet"));
        // With `custom` the first symbol differs from the second (🔥 against 🌅); without it both
        // are 🌅.
        QMetaObject::invokeMethod(picker, "openFor", Q_ARG(QString, custom ? QStringLiteral("🔥") : QStringLiteral("🌅")),
                                  Q_ARG(QString, QStringLiteral("🌅")), Q_ARG(bool, custom));
    }
    QTest::qWait(700); // let animations and pictures settle
    // For example, "page-compact" in the dark theme becomes page-compact-dark.png.
    const QString file = QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    const bool saved = window->grabWindow().save(file);
    // Destroys the page before the environment it was built under is reset.
    window.reset();
    AppEnv::reset();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when the application object is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaShots"));
    QTemporaryDir preferences;
    // Affects only QSettings objects created afterwards, so it precedes the first use. The
    // temporary folder is deleted when main() ends.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    QSettings().setValue(QStringLiteral("emoji_recents"), QStringList { QStringLiteral("🙏"), QStringLiteral("📖"), QStringLiteral("🔥") });
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    bool ok = true;
    for (const bool dark : { false, true }) {
        // `&=` does not short-circuit: after a failed picture the remaining ones of the eight are
        // still attempted, and the exit code reports the failure.
        ok &= shoot(folder, QStringLiteral("page-compact"), QSize(400, 760), dark, false, false);
        ok &= shoot(folder, QStringLiteral("page-wide"), QSize(1280, 800), dark, false, false);
        ok &= shoot(folder, QStringLiteral("sheet-compact"), QSize(400, 760), dark, true, true);
        ok &= shoot(folder, QStringLiteral("sheet-wide"), QSize(1280, 800), dark, true, false);
    }
    return ok ? 0 : 1;
}
