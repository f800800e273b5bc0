// Pictures of the chat's view components for looking at them by eye: a
// gallery of lines and floating controls, the long-press menu, the emoji
// picker and the reaction details, light and dark, compact and wide. Not a
// test; built on request (`--target chat_components_shots`) and run as
//     chat_components_shots <folder>
#include "core/config/AppEnv.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// The scene loaded for every picture. The object names of its three popups are what shoot() takes
// as `popup`, so both sides must change together. The reactions are a window property because
// shoot() reads them back to fill the details sheet. The search bar and the search button swap at
// a width of 600: the 400-wide pictures show the button, the 1280-wide ones the bar.
const char *const s_gallery = R"qml(import QtQuick
import QtQuick.Controls
import Orvelia
ApplicationWindow {
    id: window
    visible: true
    color: AppTheme.colors.surface
    property var someReactions: [
        { "emoji": "👍", "user": { "name": "Ana" }, "created_at": "2026-01-05T08:31:00" },
        { "emoji": "😂", "user": { "name": "Natanael Christian Hasiholan Simatupang" }, "created_at": "2026-01-05T08:32:00" },
        { "emoji": "👍", "user": null, "created_at": "2026-01-05T08:40:00" }
    ]
    Flickable {
        anchors.fill: parent
        contentHeight: lines.height + 220
        Column {
            id: lines
            width: parent.width
            spacing: 2
            ChatDateHeader { width: parent.width; text: "Senin, 5 Januari 2026" }
            SystemBadge { width: parent.width; content: "Maria Simanjuntak SELESAI membaca Matius 5:1-12 (Hari ke-3)"; time: "07:02" }
            MemberJoinedLine { width: parent.width; name: "Natanael Christian Hasiholan Simatupang"; time: "07:15" }
            ChatBubble {
                width: parent.width
                senderName: "Natanael Christian Hasiholan Simatupang"
                content: "Selamat pagi @Ana, <b>mari</b> kita baca Matius 5 bersama-sama hari ini 🙏"
                mentionNames: ["Ana"]
                time: "08:30"
                reactions: window.someReactions
            }
            UnreadDivider { width: parent.width; count: 12 }
            ChatBubble {
                width: parent.width
                mine: true
                content: "Amin @Natanael Christian Hasiholan Simatupang, saya sudah selesai membaca."
                mentionNames: ["Natanael Christian Hasiholan Simatupang"]
                highlight: "selesai"
                time: "08:41"
                replyTo: { "id": 7, "user_name": "Natanael Christian Hasiholan Simatupang", "content": "Selamat pagi @Ana, mari kita baca Matius 5 bersama-sama hari ini" }
                reactions: [{ "emoji": "❤️" }]
            }
            ChatBubble {
                width: parent.width
                senderName: "Ana"
                content: "Ok"
                time: "08:42"
                replyTo: { "content": "Amin" }
                pulseColor: Qt.rgba(1, 0.85, 0.2, 0.35)
            }
            ChatBubble { width: parent.width; mine: true; content: "👍"; time: "08:43" }
        }
    }
    ChatSearchBar {
        visible: window.width >= 600
        anchors.top: parent.top; anchors.right: parent.right; anchors.margins: 8
        width: Math.min(parent.width - 16, 460)
        text: "selesai"; hasQuery: true; resultCount: 12; position: 3; olderEnabled: true
    }
    ChatSearchButton {
        visible: window.width < 600
        anchors.top: parent.top; anchors.right: parent.right; anchors.margins: 8
    }
    ScrollToBottomButton { anchors.horizontalCenter: parent.horizontalCenter; anchors.bottom: suggestions.top; anchors.bottomMargin: 16; unreadCount: 150 }
    MentionSuggestionList {
        id: suggestions
        anchors.bottom: parent.bottom
        width: parent.width
        suggestions: [{ "name": "Ana" }, { "name": "Anastasia Natanael Christian Hasiholan Simatupang" }, { "name": "Andreas" }, { "name": "Anita" }]
        mentionNav: MentionNavButtons { hasOlder: true; hasNewer: false; olderUnread: 3; olderRead: 1 }
    }
    ChatLineMenu { objectName: "menu"; content: "Amin" }
    EmojiPickerSheet { objectName: "picker" }
    ReactionDetailsSheet { objectName: "details" }
}
)qml";

// Makes one picture with its own engine, scope and window, so no popup or theme carries over from
// the picture before. `popup` is the object name of the popup to open, or null to show the lines
// alone. Returns false when the scene doesn't load, the window isn't exposed in time or the file
// can't be saved.
bool shoot(const QString &folder, const QString &name, const QSize &size, bool dark, const char *popup)
{
    // Set before the engine and the scope exist, so whatever reads the base URL while they are
    // built finds one. It is a loopback address, and the gallery brings its own data.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1:9/api/v1"));
    Engine engine(EngineProject(QStringLiteral("data")));
    // Declared after the engine, so it is destroyed before the engine it points to.
    AppScope scope(&engine);
    // Lets the scene's own imports be looked up among the modules built into the resources.
    engine.qmlEngine()->addImportPath(QStringLiteral("qrc:/"));
    // Chosen before the scene is created, so its colors start out in the right mode instead of
    // changing while the picture settles.
    scope.get<ThemeModeNotifier>()->set(dark ? ThemeModeNotifier::Dark : ThemeModeNotifier::Light);
    QQmlComponent component(engine.qmlEngine());
    // The scene comes from memory. The URL only serves as the base for relative paths and as the
    // name in error messages.
    component.setData(s_gallery, QUrl(QStringLiteral("qrc:/chat_components_shots.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    // The scene sets no size of its own. Its items are bound to the window's width, so they lay
    // themselves out again here.
    window->resize(size);
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    if (popup) {
        QObject *sheet = window->findChild<QObject *>(QLatin1String(popup));
        // The details sheet needs the reactions to list, so it is opened through its own function
        // with the list as a QVariant, the type QML functions take for untyped parameters. The
        // other popups open without arguments.
        if (qstrcmp(popup, "details") == 0)
            QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, window->property("someReactions")));
        else
            QMetaObject::invokeMethod(sheet, "open");
        // The picker on its people, in a skin tone.
        if (qstrcmp(popup, "picker") == 0 && name.contains(QLatin1String("people"))) {
            // Looked up only after the sheet was told to open. If the picker or its model isn't
            // found, the picture is still taken, with the picker as it opened.
            QObject *picker = window->findChild<QObject *>(QStringLiteral("emojiPicker"));
            QObject *model = picker ? picker->property("model").value<QObject *>() : nullptr;
            if (model) {
                model->setProperty("category", 2);
                model->setProperty("skinTone", 3);
            }
        }
    }
    QTest::qWait(700); // let animations and pictures settle
    // "menu-compact" in dark mode becomes "menu-compact-dark.png", so the two modes don't
    // overwrite each other.
    const QString file = QDir(folder).filePath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    const bool saved = window->grabWindow().save(file);
    // The window goes first, while the scope, the engine and the environment its items may use are
    // still there.
    window.reset();
    AppEnv::reset();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is picked when the application object is built, so this must come before it. No
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The style must be set before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    // `&=` doesn't short-circuit, so one failed picture still lets the rest be taken, and only the
    // exit code tells of it. A full run gives 14 files: seven pictures in two modes.
    bool ok = true;
    for (const bool dark : { false, true }) {
        ok &= shoot(folder, QStringLiteral("lines-compact"), QSize(400, 860), dark, nullptr);
        ok &= shoot(folder, QStringLiteral("lines-wide"), QSize(1280, 800), dark, nullptr);
        ok &= shoot(folder, QStringLiteral("menu-compact"), QSize(400, 860), dark, "menu");
        ok &= shoot(folder, QStringLiteral("picker-compact"), QSize(400, 860), dark, "picker");
        ok &= shoot(folder, QStringLiteral("picker-wide"), QSize(1280, 800), dark, "picker");
        ok &= shoot(folder, QStringLiteral("picker-people-compact"), QSize(400, 860), dark, "picker");
        ok &= shoot(folder, QStringLiteral("details-compact"), QSize(400, 860), dark, "details");
    }
    return ok ? 0 : 1;
}
