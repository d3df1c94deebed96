# The machine a test runs on, made the same everywhere: every test CTest starts gets the environment below, so what
# it draws, formats and finds does not depend on the fonts, locales, time zone, home folder or screen settings of the
# machine or of the person running it. The programs themselves keep the desktop's settings; only the tests are pinned.
#
#   fonts     only the DejaVu fonts that ./dev setup installs, through a fontconfig file of our own (fonts.conf.in)
#   locale    C.UTF-8 for every test; the locales a test may switch to are the ones built here (de_DE.UTF-8 where
#             the machine has the locale sources), found through LOCPATH and nothing else
#   time      UTC
#   home      an empty folder of the build tree; the XDG folders and the suite's own folder variables unset, so a
#             test sees only what it sets itself
#   leaks     the sanitizer build reports every leak but glibc's own one of LOCPATH (lsan.supp)
#   screen    Qt's offscreen platform at its fixed size and 96 dpi: every variable that scales it or picks a theme,
#             style or display unset

set(dovo_test_root ${CMAKE_BINARY_DIR}/test-environment)

set(DOVO_TEST_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(DOVO_TEST_FONT_CACHE ${dovo_test_root}/fontconfig-cache)
configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${dovo_test_root}/fonts.conf @ONLY)

# A German locale for the tests that check numbers under a decimal comma. localedef writes it into the build tree,
# so nothing of the machine changes; without the locale sources those tests skip.
set(dovo_test_locales ${dovo_test_root}/locale)
find_program(DOVO_LOCALEDEF localedef)
if(DOVO_LOCALEDEF AND EXISTS /usr/share/i18n/locales/de_DE AND NOT EXISTS ${dovo_test_locales}/de_DE.UTF-8/LC_NUMERIC)
  file(MAKE_DIRECTORY ${dovo_test_locales})
  execute_process(COMMAND ${DOVO_LOCALEDEF} -i de_DE -f UTF-8 ${dovo_test_locales}/de_DE.UTF-8
                  RESULT_VARIABLE dovo_localedef_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT dovo_localedef_result EQUAL 0)
    file(REMOVE_RECURSE ${dovo_test_locales}/de_DE.UTF-8)
  endif()
endif()

# The runtime folder holds the single-instance sockets; a socket path may not exceed 107 bytes, so a build tree that
# deep leaves the variable unset and Qt takes its temporary folder.
set(dovo_test_runtime ${dovo_test_root}/run)
string(LENGTH "${dovo_test_runtime}" dovo_test_runtime_length)

set(DOVO_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    FONTCONFIG_FILE=${dovo_test_root}/fonts.conf
    LC_ALL=C.UTF-8
    LANG=C.UTF-8
    LOCPATH=${dovo_test_locales}
    TZ=UTC
    HOME=${dovo_test_root}/home
    LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp)
set(DOVO_TEST_ENVIRONMENT_MODIFICATION)
foreach(variable LANGUAGE LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES LC_PAPER LC_MEASUREMENT
                 XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_CONFIG_DIRS XDG_DATA_DIRS
                 DOVO_HOME DOVO_WINDIR DOVO_REGISTRY
                 DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
                 QT_AUTO_SCREEN_SCALE_FACTOR QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI QT_USE_PHYSICAL_DPI
                 QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_QPA_FONTDIR QT_LOGGING_RULES)
  list(APPEND DOVO_TEST_ENVIRONMENT_MODIFICATION ${variable}=unset:)
endforeach()
if(dovo_test_runtime_length LESS 60)
  list(APPEND DOVO_TEST_ENVIRONMENT XDG_RUNTIME_DIR=${dovo_test_runtime})
else()
  list(APPEND DOVO_TEST_ENVIRONMENT_MODIFICATION XDG_RUNTIME_DIR=unset:)
endif()

# The folders the environment names exist, empty where they should be, before any test starts: CTest reads this file
# first of all, whichever tests it then runs.
set(dovo_test_prepare ${dovo_test_root}/prepare.cmake)
file(WRITE ${dovo_test_prepare} "\
file(REMOVE_RECURSE \"${dovo_test_root}/home\")
file(MAKE_DIRECTORY \"${dovo_test_root}/home\" \"${DOVO_TEST_FONT_CACHE}\" \"${dovo_test_locales}\" \"${dovo_test_runtime}\")
file(CHMOD \"${dovo_test_runtime}\" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${dovo_test_prepare})

# dovo_pin_test_environment(TEST...): the pinned environment on tests added with add_test.
function(dovo_pin_test_environment)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT "${DOVO_TEST_ENVIRONMENT}"
                       ENVIRONMENT_MODIFICATION "${DOVO_TEST_ENVIRONMENT_MODIFICATION}")
endfunction()

# dovo_pin_discovered_test_environment(TARGET): the same on the tests that gtest_discover_tests finds in TARGET when
# CTest starts (its TEST_LIST must be TARGET_TESTS). The discovered names exist only then, so the properties are set
# by a file CTest reads after the discovery.
function(dovo_pin_discovered_test_environment target)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${file} "\
if(${target}_TESTS)
  set_tests_properties(\${${target}_TESTS} PROPERTIES
    ENVIRONMENT [==[${DOVO_TEST_ENVIRONMENT}]==]
    ENVIRONMENT_MODIFICATION [==[${DOVO_TEST_ENVIRONMENT_MODIFICATION}]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
