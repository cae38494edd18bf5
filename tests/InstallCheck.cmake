# Installs the build into a fresh prefix and runs the installed `mirvo help` from there; with the
# window (WINDOW_MODULE names its installed place) also the installed `mirvo app` without a display,
# whose answer comes from the window module.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
foreach(file bin/mirvo share/applications/mirvo.desktop share/icons/hicolor/scalable/apps/mirvo.svg
    share/man/man1/mirvo.1)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${PREFIX}/libexec/mirvo)
  message(FATAL_ERROR "no helper folder libexec/mirvo")
endif()
execute_process(COMMAND ${PREFIX}/bin/mirvo help RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "mirvo today")
  message(FATAL_ERROR "the installed mirvo did not run: ${status}\n${out}")
endif()
if(WINDOW_MODULE)
  if(NOT EXISTS ${PREFIX}/${WINDOW_MODULE})
    message(FATAL_ERROR "not installed: ${WINDOW_MODULE}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    --unset=XDG_SESSION_TYPE --unset=QT_QPA_PLATFORM ${PREFIX}/bin/mirvo app
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT err MATCHES "Keine Anzeige verfügbar")
    message(FATAL_ERROR "the installed mirvo app did not reach its window module: ${status}\n${err}")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
