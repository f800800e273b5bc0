# The app-wide emoji picker. Its table is generated at build time from
# Unicode's emoji test data (Debian's unicode-data package) by a small tool
# built first.
set(ORVELIA_EMOJI_TEST_FILE /usr/share/unicode/emoji/emoji-test.txt
    CACHE FILEPATH "Unicode's emoji-test.txt, the source of the emoji picker's table")
if(NOT EXISTS ${ORVELIA_EMOJI_TEST_FILE})
    message(FATAL_ERROR "${ORVELIA_EMOJI_TEST_FILE} is missing: install the unicode-data package")
endif()
add_executable(generate_emoji_table ${CMAKE_CURRENT_SOURCE_DIR}/core/widgets/emoji/generate_emoji_table.cpp)
set_target_properties(generate_emoji_table PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
set(emoji_table_source ${CMAKE_CURRENT_BINARY_DIR}/generated/EmojiTableData.cpp)
add_custom_command(OUTPUT ${emoji_table_source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
    COMMAND generate_emoji_table ${ORVELIA_EMOJI_TEST_FILE} ${emoji_table_source}
    DEPENDS generate_emoji_table ${ORVELIA_EMOJI_TEST_FILE}
    COMMENT "Generating the emoji table from ${ORVELIA_EMOJI_TEST_FILE}"
    VERBATIM)
list(APPEND APP_SOURCES
    ${emoji_table_source}
    core/widgets/EmojiCatalog.h core/widgets/EmojiCatalog.cpp
    core/widgets/EmojiPickerModel.h core/widgets/EmojiPickerModel.cpp
)
list(APPEND APP_QML_FILES
    core/widgets/emoji/EmojiPicker.qml
    core/widgets/emoji/EmojiCell.qml
    core/widgets/emoji/EmojiCategoryButton.qml
)
