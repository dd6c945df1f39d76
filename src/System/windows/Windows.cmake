# The Windows program (included by ../CMakeLists.txt for a mingw-w64 build; see scripts/build-windows).
# Beside Linux's: the launcher is a Win32 dialog from Saltmarsh.rc; the preview and video capture
# are left out with a message (Unavailable.cpp); interruptions and file replacement have Windows
# forms. SALTMARSH_LAUNCHER_ART is the folder holding banner.bmp and icon.ico for the resources.
set(SALTMARSH_LAUNCHER_ART "" CACHE PATH "Folder with the launcher's banner.bmp and icon.ico")
if(NOT EXISTS "${SALTMARSH_LAUNCHER_ART}/banner.bmp" OR NOT EXISTS "${SALTMARSH_LAUNCHER_ART}/icon.ico")
  message(FATAL_ERROR "SALTMARSH_LAUNCHER_ART must name a folder with banner.bmp and icon.ico")
endif()
set(windows_dir ${CMAKE_CURRENT_SOURCE_DIR}/windows)

add_library(launcher_model STATIC DemoSettings.cpp LauncherModel.cpp)
target_include_directories(launcher_model PUBLIC ${PROJECT_SOURCE_DIR}/src)

add_library(launcher STATIC ${windows_dir}/LauncherDialog.cpp)
target_link_libraries(launcher PUBLIC launcher_model)

file(GLOB_RECURSE system_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
file(GLOB_RECURSE effect_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/director/*.cpp
     ${PROJECT_SOURCE_DIR}/src/effects/*.cpp)
list(FILTER system_sources EXCLUDE REGEX "/(main|RenderTarget2D|DemoSettings|Launcher[A-Za-z]*)\\.cpp$")
list(FILTER system_sources EXCLUDE REGEX "/System/(preview|windows)/")
list(FILTER system_sources EXCLUDE REGEX "/System/capture/(VideoSink|ReplaceFile|Interruption)\\.cpp$")
add_library(demo STATIC ${system_sources} ${effect_sources} ${windows_dir}/Unavailable.cpp
                        ${windows_dir}/Interruption.cpp ${windows_dir}/ReplaceFile.cpp)
target_include_directories(demo PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(demo PUBLIC launcher engine sync platform vesk)

# A window program (no console opens on a double click); Console.cpp gives it the console of the
# command line it was started from, if any, so --help, --benchmark and messages still print there.
add_executable(saltmarsh WIN32 main.cpp ${windows_dir}/Console.cpp ${windows_dir}/Saltmarsh.rc)
target_include_directories(saltmarsh PRIVATE ${windows_dir} ${SALTMARSH_LAUNCHER_ART})
target_link_libraries(saltmarsh PRIVATE demo -static-libgcc -static-libstdc++ -Wl,-Bstatic -lwinpthread -Wl,-Bdynamic)
set_target_properties(saltmarsh PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SALTMARSH_RUN_DIR})
