# The game's render module defines SDL's render names inside each binary that
# draws. A binary that takes one of those names from libSDL2 instead (a name
# the module lacks, or a link in the wrong order) would run SDL's renderer on
# the module's records and crash. So:
# - qv_executable() makes an executable whose binary is checked after each
#   link of it; a binary that fails is deleted, so the next build links and
#   checks it again. The project makes all its executables with it;
#   qv_guard_render_names() adds the same check to one made elsewhere.
# - qv_render_module() marks the library that holds the render module.
# - When the configuration ends, every executable that links a marked library,
#   directly or through other libraries, and is not checked stops the
#   configuration with its name. An executable that links SDL 2
#   without the module draws with SDL's own renderer on SDL's own records,
#   which is sound, so it is not required to be checked.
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

# Marks target as the library that holds the game's render module.
function(qv_render_module target)
  set_property(TARGET ${target} PROPERTY QV_RENDER_MODULE TRUE)
endfunction()

# Checks target's binary after every link of it, and marks it as checked.
function(qv_guard_render_names target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND bash ${QV_RENDER_NAME_CHECK} --build --header ${QV_SDL_RENDER_HEADER} --nm ${CMAKE_NM}
            $<TARGET_FILE:${target}>
    VERBATIM)
  set_property(TARGET ${target} PROPERTY QV_RENDER_NAMES_CHECKED TRUE)
endfunction()

# The project's add_executable: the same arguments, and the render-name check.
function(qv_executable name)
  add_executable(${name} ${ARGN})
  qv_guard_render_names(${name})
endfunction()

# The target that one entry of a link list names, or nothing: a generator
# expression is opened (its condition taken as met); directory markers, flags
# and files name none. An alias gives the target it stands for.
function(_qv_linked_target item out)
  string(REGEX REPLACE ">+$" "" item "${item}")
  string(REGEX MATCH "[^:<>]+(::[^:<>]+)*$" name "${item}")
  set(${out} "" PARENT_SCOPE)
  if(name AND NOT item MATCHES "^::@" AND TARGET "${name}")
    get_target_property(aliased "${name}" ALIASED_TARGET)
    if(aliased)
      set(name ${aliased})
    endif()
    set(${out} ${name} PARENT_SCOPE)
  endif()
endfunction()

# The chain of targets through which executable links a library marked as
# the render module ("a -> b -> module"), or nothing: a breadth-first walk of
# what it links and, transitively, of what those libraries pass on.
function(_qv_render_chain executable out)
  set(queue ${executable})
  set(seen ${executable})
  while(queue)
    list(POP_FRONT queue target)
    get_target_property(is_module ${target} QV_RENDER_MODULE)
    if(is_module)
      # Back from the module to the executable along the recorded parents.
      set(chain "")
      while(NOT target STREQUAL executable)
        list(PREPEND chain ${target})
        string(MAKE_C_IDENTIFIER "${target}" key)
        set(target ${parent_${key}})
      endwhile()
      string(REPLACE ";" " -> " chain "${chain}")
      set(${out} "${chain}" PARENT_SCOPE)
      return()
    endif()
    # The executable's own links, then what each library passes on (a static
    # library's private links included, as $<LINK_ONLY:...>).
    if(target STREQUAL executable)
      get_target_property(links ${target} LINK_LIBRARIES)
    else()
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(item IN LISTS links)
      _qv_linked_target("${item}" name)
      if(name AND NOT name IN_LIST seen)
        list(APPEND seen ${name})
        list(APPEND queue ${name})
        string(MAKE_C_IDENTIFIER "${name}" key)
        set(parent_${key} ${target})
      endif()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The targets defined in dir and in every folder added below it.
function(_qv_directory_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _qv_directory_targets(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Stops the configuration when an executable links the render module without
# the check, naming each one and the link that brings the module in.
function(_qv_require_render_name_checks)
  _qv_directory_targets(${CMAKE_SOURCE_DIR} targets)
  set(unchecked "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(checked ${target} QV_RENDER_NAMES_CHECKED)
    if(type STREQUAL "EXECUTABLE" AND NOT checked)
      _qv_render_chain(${target} chain)
      if(chain)
        string(APPEND unchecked "\n  ${target} (links ${chain})")
      endif()
    endif()
  endforeach()
  if(unchecked)
    message(FATAL_ERROR "these executables link the game's render module but are not checked for "
      "SDL's render names taken from libSDL2:${unchecked}\n"
      "Make them with qv_executable() instead of add_executable() "
      "(cmake/RenderNameGuard.cmake): it takes the same arguments and checks the binary after each link. "
      "For one made where that cannot be changed, call qv_guard_render_names(<target>) after it.")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _qv_require_render_name_checks)
