# JUCE from Debian, compiled once into two static libraries: one with no GUI
# module (for the core library and its headless tests) and one with the GUI
# modules on top of it. Every target sees the same configuration macros.
find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
# Of the audio formats only WAV is read, so JUCE's FLAC and Ogg Vorbis
# readers and their libraries stay out.
pkg_check_modules(JUCE_SYSLIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg alsa)
# libcurl is opened when the update query first runs, not linked: only its
# header is needed to build.
pkg_check_modules(CURL REQUIRED libcurl)
pkg_check_modules(JUCE_GUI_SYSLIBS REQUIRED IMPORTED_TARGET freetype2 fontconfig)

set(LUMORA_JUCE_NOGUI_MODULES juce_core juce_events juce_data_structures
    juce_audio_basics juce_audio_formats juce_audio_devices)
set(LUMORA_JUCE_GUI_MODULES juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_processors juce_audio_utils)

set(LUMORA_JUCE_DEFINITIONS
    JUCE_STANDALONE_APPLICATION=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_LOG_ASSERTIONS=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    # libcurl is opened when a web stream first needs it, not at start.
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
    JUCE_JACK=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_CDREADER=0
    JUCE_USE_CDBURNER=0
    JUCE_PLUGINHOST_VST=0
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_PLUGINHOST_AU=0
    # Of the audio formats only WAV is read.
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
    $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)
# Each library announces only its own modules: were the GUI modules announced
# to the GUI-free one, juce_audio_devices would pull juce_graphics into it.
function(lumora_juce_library name)
    set(sources)
    set(available)
    foreach(m IN LISTS ARGN)
        list(APPEND sources "${JUCE_MODULES_DIR}/${m}/${m}.cpp")
        list(APPEND available JUCE_MODULE_AVAILABLE_${m}=1)
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} SYSTEM PUBLIC "${JUCE_MODULES_DIR}")
    target_compile_definitions(${name} PUBLIC ${LUMORA_JUCE_DEFINITIONS} ${available})
    target_compile_features(${name} PUBLIC cxx_std_17)
    # JUCE's own sources are not ours to warn about.
    target_compile_options(${name} PRIVATE -w)
endfunction()

lumora_juce_library(lumora_juce_nogui ${LUMORA_JUCE_NOGUI_MODULES})
target_link_libraries(lumora_juce_nogui PUBLIC PkgConfig::JUCE_SYSLIBS ${CMAKE_DL_LIBS} pthread rt)
target_include_directories(lumora_juce_nogui SYSTEM PUBLIC ${CURL_INCLUDE_DIRS})

lumora_juce_library(lumora_juce_gui ${LUMORA_JUCE_GUI_MODULES})
target_link_libraries(lumora_juce_gui PUBLIC lumora_juce_nogui PkgConfig::JUCE_GUI_SYSLIBS)

# In the AddressSanitizer build JUCE's own code is checked for memory errors
# (a component deleted inside its own callback fails there) but not for
# undefined behaviour, which doubles its build time and is JUCE's to mend.
# Out-of-range enum loads are the exception in the GUI-free modules, at little
# cost: a file's header that makes JUCE's audio readers load one (a WAV
# channel mask they cannot map) is ours to keep from them.
if(LUMORA_ASAN)
    target_compile_options(lumora_juce_nogui PRIVATE -fno-sanitize=undefined -fsanitize=enum)
    target_compile_options(lumora_juce_gui PRIVATE -fno-sanitize=undefined)
endif()
