# Stand-ins for the engine library and the plug-in libraries, with their
# interfaces and file names, for a build machine that has no Windows build of
# the real ones. They record what the program asks of them (TestLog.h).
set(winhost_tests_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(orvelia_engine SHARED ${winhost_tests_dir}/test_engine.cpp)
set_target_properties(orvelia_engine PROPERTIES PREFIX "")
target_include_directories(orvelia_engine PUBLIC ${ORVELIA_ENGINE_API_DIR})
target_compile_definitions(orvelia_engine PRIVATE ORVELIA_ENGINE_BUILD)
target_link_libraries(orvelia_engine PRIVATE shcore user32 gdi32)

set(ORVELIA_PLUGIN_LIBRARIES)
foreach(plugin IN ITEMS
        "deep_links:DeepLinksPlugin"
        "emoji_picker:EmojiPickerPlugin"
        "file_selector:FileSelectorPlugin"
        "secure_storage:SecureStoragePlugin"
        "pdf_render:PdfRenderPlugin"
        "share:SharePlugin"
        "sqlite_libraries:SqliteLibrariesPlugin"
        "url_launcher:UrlLauncherPlugin")
    string(REPLACE ":" ";" parts ${plugin})
    list(GET parts 0 kind)
    list(GET parts 1 name)
    set(target orvelia_plugin_${kind})
    add_library(${target} SHARED ${winhost_tests_dir}/recording_plugin.cpp)
    set_target_properties(${target} PROPERTIES PREFIX "")
    target_compile_definitions(${target} PRIVATE
        ORVELIA_PLUGIN_FUNCTION=${name}RegisterWithEngine ORVELIA_PLUGIN_KIND="${kind}")
    target_link_libraries(${target} PRIVATE orvelia_engine)
    list(APPEND ORVELIA_PLUGIN_LIBRARIES ${target})
endforeach()
