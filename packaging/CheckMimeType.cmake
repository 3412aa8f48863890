# Builds a MIME database of its own from the freedesktop.org definitions of
# this machine and the editor's definition, then asks for the type of a report
# and of another text file as `xdg-mime query filetype` does on a desktop
# without its own file manager (File::MimeInfo's mimetype): text/x-varitim and
# text/plain.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/mime/packages)
file(COPY /usr/share/mime/packages/freedesktop.org.xml DESTINATION ${WORK}/mime/packages)
file(COPY ${DEFINITION} DESTINATION ${WORK}/mime/packages)
execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${WORK}/mime RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "update-mime-database failed: ${built}")
endif()
file(COPY ${REPORT} DESTINATION ${WORK})
file(COPY ${TEXT} DESTINATION ${WORK})
get_filename_component(report_name ${REPORT} NAME)
get_filename_component(text_name ${TEXT} NAME)
file(RENAME ${WORK}/${text_name} ${WORK}/notes.txt)
foreach(pair "${report_name}=text/x-varitim" "notes.txt=text/plain")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK} XDG_DATA_DIRS=${WORK}
                          ${MIMETYPE} --brief --dereference ${WORK}/${name}
                  OUTPUT_VARIABLE info RESULT_VARIABLE asked)
  string(STRIP "${info}" info)
  if(NOT asked EQUAL 0 OR NOT info STREQUAL expected)
    message(FATAL_ERROR "${name}: expected ${expected}, mimetype says: ${info}")
  endif()
endforeach()
