# The game's render module defines SDL's render names inside each binary that
# draws. A binary that takes one of those names from libSDL2 instead (a name
# the module lacks, or a link in the wrong order) would run SDL's renderer on
# the module's records and crash. Every executable added after this file is
# included is checked after each link of it and fails the build then; the
# failed binary is deleted, so the next build links and checks it again.
# The names come from the SDL_render.h of the SDL 2 that CMake found.
include_guard(GLOBAL)
get_filename_component(QV_RENDER_NAME_CHECK ${CMAKE_CURRENT_LIST_DIR}/../scripts/check-render-names.sh ABSOLUTE)

if(NOT TARGET SDL2::SDL2)
  message(FATAL_ERROR "the render-name guard needs SDL 2 found first (find_package(SDL2))")
endif()
get_target_property(qv_sdl_include_dirs SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
set(QV_SDL_RENDER_HEADER "")
foreach(dir IN LISTS qv_sdl_include_dirs)
  foreach(candidate ${dir}/SDL_render.h ${dir}/SDL2/SDL_render.h)
    if(NOT QV_SDL_RENDER_HEADER AND EXISTS ${candidate})
      get_filename_component(QV_SDL_RENDER_HEADER ${candidate} ABSOLUTE)
    endif()
  endforeach()
endforeach()
if(NOT QV_SDL_RENDER_HEADER)
  message(FATAL_ERROR "the render-name guard needs SDL_render.h of the SDL 2 found at ${SDL2_DIR}; "
                      "its include folders (${qv_sdl_include_dirs}) have none")
endif()
if(NOT CMAKE_NM OR NOT EXISTS ${CMAKE_NM})
  message(FATAL_ERROR "the render-name guard needs nm (binutils), which reads the binaries' symbols; "
                      "none was found")
endif()

# Checks target's binary after every link of it.
function(qv_guard_render_names target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND bash ${QV_RENDER_NAME_CHECK} --build --header ${QV_SDL_RENDER_HEADER} --nm ${CMAKE_NM}
            $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

# Every executable the project builds is guarded, so none can be left out.
function(add_executable name)
  _add_executable(${name} ${ARGN})
  set(kind "")
  if(ARGN)
    list(GET ARGN 0 kind)
  endif()
  if(NOT kind STREQUAL "IMPORTED" AND NOT kind STREQUAL "ALIAS")
    qv_guard_render_names(${name})
  endif()
endfunction()
