# Builds the empty template backup: isql-fb creates an empty database with the
# embedded engine, the program's own upgrade steps (tq_modelo) make its tables,
# gbak turns it into a transportable backup.
file(REMOVE_RECURSE ${TRABALHO})
file(MAKE_DIRECTORY ${TRABALHO})
set(fdb ${TRABALHO}/modelo.fdb)
file(WRITE ${TRABALHO}/criar.sql
  "SET SQL DIALECT 3;\nCREATE DATABASE '${fdb}' USER 'SYSDBA' PASSWORD 'pinecrown' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\nCOMMIT;\n")
execute_process(COMMAND ${ISQL} -q -b -e -i ${TRABALHO}/criar.sql
  RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "isql falhou (${r}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${MODELO} ${fdb}
  RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "tq_modelo falhou (${r}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${GBAK} -b -t -user SYSDBA -password pinecrown ${fdb} ${SAIDA}
  RESULT_VARIABLE r ERROR_VARIABLE err)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "gbak falhou (${r}): ${err}")
endif()
file(REMOVE ${fdb})
