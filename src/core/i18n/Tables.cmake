# The German tables are JSON files (English key -> German text), one per area of the program,
# embedded into the core library so that the binary carries them.
file(GLOB MIRVO_GERMAN_TABLES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/de/*.json)
set(MIRVO_GERMAN_TABLES_CPP ${CMAKE_CURRENT_BINARY_DIR}/GermanTables.cpp)
# A CMake list would split the command line at its semicolons; pass the files joined by "|".
string(REPLACE ";" "|" MIRVO_GERMAN_TABLES_ARG "${MIRVO_GERMAN_TABLES}")
add_custom_command(
  OUTPUT ${MIRVO_GERMAN_TABLES_CPP}
  COMMAND ${CMAKE_COMMAND} -DOUT=${MIRVO_GERMAN_TABLES_CPP} "-DTABLES=${MIRVO_GERMAN_TABLES_ARG}"
          -P ${CMAKE_CURRENT_LIST_DIR}/EmbedTables.cmake
  DEPENDS ${MIRVO_GERMAN_TABLES} ${CMAKE_CURRENT_LIST_DIR}/EmbedTables.cmake
  COMMENT "Embedding German text tables"
  VERBATIM)
target_sources(mirvo_core PRIVATE ${MIRVO_GERMAN_TABLES_CPP})
