#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class Engine;
class QQuickWindow;

/// The host program's start-up, split so that tests can run each step.
namespace Host {

inline constexpr auto windowTitle = "orvelia";
inline constexpr QRect initialGeometry{10, 10, 1280, 800};
inline constexpr QSize minimumSize{800, 600};

/// The data folder: "data" beside the program file. The working directory
/// plays no part, so whoever starts the program cannot choose the code it loads.
QString dataFolder();

/// The arguments after the program name, UTF-8 encoded, in order.
QList<QByteArray> argumentsUtf8(const QStringList &arguments);

/// Gives the engine's view its title, geometry and minimum size and shows it
/// at once. The view's colour is that of its first page's background, so
/// the window never shows unpainted, and its first frame is drawn only once,
/// in the shown window.
void openMainWindow(Engine *engine);

/// The program: 0 once the window was closed, 1 when the engine or its view
/// could not be made.
int run(int argc, char **argv);

} // namespace Host
