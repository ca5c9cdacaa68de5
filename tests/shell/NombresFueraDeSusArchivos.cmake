# Run by the test NombreControl.ANameMadeOutsideTheHeadersOfNamesDoesNotCompile (cmake -P, with BINARY_DIR
# set): each target makes a control name outside the headers of names in one way, and each must fail to
# compile for that reason, the compiler's words saying so (its quotes, plain or typographic, are left out of the
# patterns; a dot stands for a bracket).
set(privado "is private within this context|calling a private constructor of class [^ ]*ctl::Nombre")
set(casos
    "nombre_fuera_de_su_archivo|NombreFueraDeSuArchivo.cc|${privado}"
    "nombre_con_archivo_dado|NombreConArchivoDado.cc|no matching function for call to [^ ]*ctl::Nombre::Nombre.const char .10., const char|no matching constructor for initialization of [^ ]*ctl::Nombre"
    "nombre_en_cabecera_parecida|fuera/declaration/model/ControlesVentana.h|${privado}")
foreach(caso IN LISTS casos)
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 objetivo)
  list(GET partes 1 archivo)
  list(SUBLIST partes 2 -1 razones)
  list(JOIN razones "|" razon)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${objetivo}
                  RESULT_VARIABLE codigo OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  if(codigo EQUAL 0)
    message(FATAL_ERROR "${objetivo} compiled: a control name was made outside the headers of names")
  endif()
  if(NOT salida MATCHES "${archivo}[^\n]*error" OR NOT salida MATCHES "${razon}")
    message(FATAL_ERROR "${objetivo} failed for another reason than a name made outside the headers of names:\n${salida}")
  endif()
  message(STATUS "${objetivo}: refused (${archivo})")
endforeach()
