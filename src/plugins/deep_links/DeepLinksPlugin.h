#pragma once

#include <QString>
#include <QStringList>
#include <QtCore/qglobal.h>

#if defined(ORVELIA_PLUGIN_DEEP_LINKS_BUILD)
#define DEEP_LINKS_EXPORT Q_DECL_EXPORT
#else
#define DEEP_LINKS_EXPORT Q_DECL_IMPORT
#endif

class PluginRegistrar;

inline constexpr auto deepLinksPluginName = "DeepLinksPlugin";
inline constexpr auto deepLinksChannel = "orvelia/deep_links";

/// Delivers the app's "ovl:" links: the one the program was started with,
/// and those that later starts of the program hand over to this one.
///
/// Methods on `deepLinksChannel`:
/// - "getInitialLink" → the link of this start (text), or null.
/// Events on `deepLinksChannel`: {"link": text} for each link handed over
/// by a later start, in the order they arrive. A later start without a link
/// only brings the window forward.
///
/// The desktop starts the program with the link as an argument (the
/// x-scheme-handler/ovl entry of its .desktop file); `DeepLinkInstance`
/// keeps one program per user so that the link reaches the running one.
DEEP_LINKS_EXPORT void DeepLinksPluginRegisterWithRegistrar(PluginRegistrar *registrar);

/// One running program per user. The host calls `claim` before it builds
/// the engine: when a program of the same user is running, the link of this
/// start is handed to it and this start ends; otherwise this program
/// becomes the one that later starts hand their links to.
///
/// The hand-over goes through a local socket in a folder that only the user
/// can enter (a folder of the user's, mode 0700, checked): the user's
/// runtime folder ($XDG_RUNTIME_DIR) when it is one, else "orvelia-<uid>" in
/// the temporary folder, made private on first use. When neither is private
/// the program runs without the socket, and later starts run on their own.
/// A connection that sends no link within `idleTimeoutMs` is closed.
class DEEP_LINKS_EXPORT DeepLinkInstance
{
public:
    enum class Outcome {
        /// This is the running program now; go on starting.
        Primary,
        /// A running program took this start's link; end with success.
        HandedOver,
    };

    DeepLinkInstance() = delete;

    /// `arguments` as the program got them, the program's name first.
    static Outcome claim(const QStringList &arguments);

    /// The first argument after the program's name that is an "ovl:" link;
    /// empty when there is none.
    static QString linkFromArguments(const QStringList &arguments);

    static constexpr int idleTimeoutMs = 5000;

    /// The local socket's name for the present user; empty when there is no
    /// private folder for it.
    static QString serverName();

    /// The folder private to the present user that holds the socket (made
    /// when it is missing); empty when there is none, and on Windows, where
    /// the socket is a named pipe of the user's session.
    static QString socketFolder();

#if defined(Q_OS_UNIX)
    /// True for a folder (not a link to one) owned by the present user that
    /// nobody else may read, write or enter.
    static bool isPrivateFolder(const QString &path);
#endif
};
