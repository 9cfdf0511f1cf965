# The toolkit's module sources compile once, into lyrant_juce, which every library links.
# Sanitizer and fuzz builds only need juce_core.
find_package(JUCE CONFIG REQUIRED)

if(LYRANT_CORE_ONLY)
  set(LYRANT_JUCE_MODULES juce_core)
else()
  set(LYRANT_JUCE_MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics)
endif()

set(lyrant_juce_sources "")
set(lyrant_juce_available "")
foreach(module ${LYRANT_JUCE_MODULES})
  list(APPEND lyrant_juce_sources ${JUCE_MODULES_DIR}/${module}/${module}.cpp)
  list(APPEND lyrant_juce_available JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

add_library(lyrant_juce STATIC ${lyrant_juce_sources})
target_include_directories(lyrant_juce SYSTEM PUBLIC ${JUCE_MODULES_DIR})
target_compile_definitions(lyrant_juce PUBLIC
  ${lyrant_juce_available}
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_LOG_ASSERTIONS=0
  $<$<CONFIG:Debug>:DEBUG=1 _DEBUG=1>
  $<$<NOT:$<CONFIG:Debug>>:NDEBUG=1>)
target_compile_options(lyrant_juce PRIVATE -w)
# Debian's modules use the system zlib, libpng and libjpeg instead of bundled copies.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
target_link_libraries(lyrant_juce PUBLIC Threads::Threads ZLIB::ZLIB ${CMAKE_DL_LIBS})
if(LYRANT_FUZZ)
  target_compile_options(lyrant_juce PRIVATE -fsanitize=fuzzer-no-link)
endif()
if(NOT LYRANT_CORE_ONLY)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LYRANT_FREETYPE REQUIRED IMPORTED_TARGET freetype2 fontconfig)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  target_link_libraries(lyrant_juce PUBLIC PkgConfig::LYRANT_FREETYPE PNG::PNG JPEG::JPEG)
endif()
