# The programs' versions, and their man pages against their --help. Runs
# without a display: both answer before any window.
set(kiv_no_display "DISPLAY=;WAYLAND_DISPLAY=;QT_QPA_PLATFORM=xcb")
foreach(program kiv7000 kiv7000-tool kiv7000-sim)
  add_test(NAME ${program}PrintsTheProjectVersion
    COMMAND bash -c "set -o pipefail; \"$0\" --version | head -n1 | grep -qx \"$1 $2\""
            $<TARGET_FILE:${program}> ${program} ${PROJECT_VERSION})
  set(check ${PROJECT_SOURCE_DIR}/packaging/check-options.sh)
  set(page ${PROJECT_SOURCE_DIR}/packaging/man/${program}.1)
  if(program STREQUAL "kiv7000-tool")
    add_test(NAME ${program}ManPageNamesTheHelpsOptions
      COMMAND ${check} ${page} $<TARGET_FILE:${program}>
              inspect area pulse desorption fit export report analyze simulate)
  else()
    add_test(NAME ${program}ManPageNamesTheHelpsOptions
      COMMAND ${check} ${page} $<TARGET_FILE:${program}>)
  endif()
  set_tests_properties(${program}PrintsTheProjectVersion ${program}ManPageNamesTheHelpsOptions
    PROPERTIES LABELS package ENVIRONMENT "${kiv_no_display}")
  # A man page that groff cannot read is no page.
  find_program(KIV_GROFF groff)
  if(KIV_GROFF)
    add_test(NAME ${program}ManPageFormatsCleanly
      COMMAND bash -c "out=$(\"$0\" -man -Tutf8 -ww -z \"$1\" 2>&1 >/dev/null); [ -z \"$out\" ] || { echo \"$out\"; exit 1; }"
              ${KIV_GROFF} ${page})
    set_tests_properties(${program}ManPageFormatsCleanly PROPERTIES LABELS package)
  endif()
endforeach()
