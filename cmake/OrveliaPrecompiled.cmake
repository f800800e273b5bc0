# Precompiled headers: the Qt, QCoro and standard headers that nearly every
# source includes are parsed once per target instead of once per file. Only
# headers from outside the project are listed, so that editing a project
# header never rebuilds a precompiled header.
#
# orvelia_precompile_headers(<target> CORE|APP)
#   CORE: the standard library, Qt Core and Qt Network (the stand-in service);
#   APP: those and Qt GUI, QML, Quick and QCoro (the app library).
#
# The test programs have none: the test library defines each test folder's
# build and source folders on the command line, and a precompiled header
# only fits sources compiled with the same definitions; one per folder
# would cost about what it saves.
#
# -DORVELIA_PRECOMPILE_HEADERS=OFF builds without them (every source still
# includes what it uses).

option(ORVELIA_PRECOMPILE_HEADERS "Precompile the headers that nearly every source includes" ON)

set(ORVELIA_CORE_HEADERS
    <algorithm> <cmath> <functional> <limits> <memory> <optional> <utility>
    <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDebug> <QDir> <QFile>
    <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList>
    <QLoggingCategory> <QObject> <QPointer> <QRegularExpression> <QSet>
    <QSettings> <QString> <QStringList> <QTimer> <QUrl> <QUrlQuery> <QVariant>
    <QVariantList> <QVariantMap>
    <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>)

set(ORVELIA_APP_HEADERS
    ${ORVELIA_CORE_HEADERS}
    <QColor> <QGuiApplication> <QImage>
    <QQmlEngine> <QQuickItem> <QQuickWindow> <QtQml/qqmlregistration.h>
    <QCoroTask>
    # What the code compiled from the QML files includes.
    <QJSEngine> <QJSValue> <QQmlComponent> <QQmlContext> <QtQml/qqmlprivate.h>)

# A precompiled header that does not fit a source is otherwise passed over in
# silence, and the source parses the headers again.
if(ORVELIA_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Winvalid-pch)
endif()

function(orvelia_precompile_headers target kind)
    if(ORVELIA_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ORVELIA_${kind}_HEADERS})
    endif()
endfunction()
