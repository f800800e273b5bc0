# Fonts and icon fonts, installed as files in the "fonts" folder beside the
# app library, a folder for each family named by the files' prefix
# (bin/data/fonts/Lato/Lato-Regular.ttf); AppFonts registers each family from
# its folder the first time a screen uses it, so the font engine maps the
# files from disk. Licences travel beside them.
set(APP_FONT_FILES
    fonts/Lato-Regular.ttf
    fonts/Lato-Italic.ttf
    fonts/Lato-Medium.ttf
    fonts/Lato-Semibold.ttf
    fonts/Lato-Bold.ttf
    fonts/Lato-OFL.txt
    fonts/PlayfairDisplay-Regular.ttf
    fonts/PlayfairDisplay-Italic.ttf
    fonts/PlayfairDisplay-SemiBold.ttf
    fonts/PlayfairDisplay-Bold.ttf
    fonts/PlayfairDisplay-OFL.txt
    # The reader's font choices.
    fonts/Merriweather-Regular.ttf
    fonts/Merriweather-Italic.ttf
    fonts/Merriweather-Bold.ttf
    fonts/Merriweather-OFL.txt
    fonts/Lora-Regular.ttf
    fonts/Lora-Italic.ttf
    fonts/Lora-Bold.ttf
    fonts/Lora-OFL.txt
    fonts/OpenSans-Regular.ttf
    fonts/OpenSans-Italic.ttf
    fonts/OpenSans-Bold.ttf
    fonts/OpenSans-LICENSE.txt
    fonts/Roboto-Regular.ttf
    fonts/Roboto-Italic.ttf
    fonts/Roboto-Bold.ttf
    fonts/Roboto-LICENSE.txt
    # Join codes.
    fonts/RobotoMono-Bold.ttf
    fonts/RobotoMono-OFL.txt
    # The icon fonts as plain TrueType: a compressed (WOFF2) file would be
    # unpacked into memory instead of being mapped.
    icons/MaterialIcons-Regular.ttf
    icons/MaterialIconsOutlined-Regular.ttf
    icons/MaterialIcons-LICENSE.txt)
set(app_font_outputs "")
foreach(font IN LISTS APP_FONT_FILES)
    get_filename_component(font_name ${font} NAME)
    string(REGEX REPLACE "-.*$" "" family_folder ${font_name})
    set(family_folders ${family_folder})
    # One licence covers both icon fonts.
    if(font_name STREQUAL "MaterialIcons-LICENSE.txt")
        list(APPEND family_folders MaterialIconsOutlined)
    endif()
    foreach(folder IN LISTS family_folders)
        set(output ${ORVELIA_DATA_DIR}/fonts/${folder}/${font_name})
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/resources/${font} ${output}
            DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/${font}
            VERBATIM)
        list(APPEND app_font_outputs ${output})
    endforeach()
endforeach()
add_custom_target(app_fonts ALL DEPENDS ${app_font_outputs})
add_dependencies(app app_fonts)
