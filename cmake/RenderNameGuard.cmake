# The game's render module defines SDL's render names inside each binary that
# draws. A binary that takes one of those names from libSDL2 instead (a name
# the module lacks, or a link in the wrong order) would run SDL's renderer on
# the module's records and crash. qv_guard_render_names(target) checks the
# binary after every link of it and fails the build; the failed binary is
# deleted, so the next build links and checks it again.
get_filename_component(QV_RENDER_NAME_CHECK ${CMAKE_CURRENT_LIST_DIR}/../scripts/check-render-names.sh ABSOLUTE)

function(qv_guard_render_names target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND bash ${QV_RENDER_NAME_CHECK} --build $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
