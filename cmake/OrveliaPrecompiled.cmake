# Precompiled headers: the Qt, QCoro and standard headers that nearly every
# source includes are parsed once per target instead of once per file. Only
# headers from outside the project are listed, so that editing a project
# header never rebuilds a precompiled header.
#
# orvelia_precompile_headers(<target> CORE|APP)
#   CORE: the standard library, Qt Core and Qt Network (the stand-in service);
#   APP: those and Qt GUI, QML, Quick and QCoro (the app library).
#
# orvelia_test_precompiled_headers(<target>)
#   a test program: those of APP and the test library's. The test programs
#   that link the app library share one, compiled once in a program of its
#   own built like them (`orvelia_test_headers`).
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

# The test programs add the test library and what their windows need.
set(ORVELIA_TEST_HEADERS
    ${ORVELIA_APP_HEADERS}
    <QTest> <QSignalSpy> <QTemporaryDir> <QQuickStyle>)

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

# The test library defines each program's build and source folders on the
# command line (for QFINDTESTDATA, which no test uses). A precompiled header
# only fits sources compiled with the same definitions, so every test program
# undefines them again: then one header fits them all.
function(orvelia_test_precompiled_headers target)
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
    if(NOT ORVELIA_PRECOMPILE_HEADERS OR NOT ORVELIA_TEST_SET STREQUAL "all")
        # The shipped set has three programs that link the app library.
        return()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(NOT "app" IN_LIST libraries)
        return()
    endif()
    if(NOT TARGET orvelia_test_headers)
        add_executable(orvelia_test_headers ${PROJECT_SOURCE_DIR}/cmake/precompiled/test_headers.cpp)
        set_target_properties(orvelia_test_headers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
        target_link_libraries(orvelia_test_headers PRIVATE app Qt6::Test Qt6::Quick)
        target_compile_options(orvelia_test_headers PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
        target_precompile_headers(orvelia_test_headers PRIVATE ${ORVELIA_TEST_HEADERS})
    endif()
    target_precompile_headers(${target} REUSE_FROM orvelia_test_headers)
    # A test includes its own moc output, which leaves the file that gathers
    # the rest empty; reading the precompiled header would be all its cost.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
