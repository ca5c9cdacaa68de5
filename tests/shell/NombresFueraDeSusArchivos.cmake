# Run by the test NombreControl.ANameMadeOutsideTheHeadersOfNamesDoesNotCompile (cmake -P, with CXX, SOURCE_DIR
# and the shell tests' FLAGS, INCLUDES, DEFINES and OPTIONS, each list joined with "|"): each source makes a
# control name outside the headers of names in one way, and each must fail to compile for that reason, the
# compiler's words saying so (its quotes, plain or typographic, are left out of the patterns; a dot stands for a
# bracket). Only the syntax is checked: nothing is written.
cmake_minimum_required(VERSION 3.25)
set(argumentos -fsyntax-only "-I${SOURCE_DIR}")
foreach(lista FLAGS INCLUDES DEFINES OPTIONS)
  string(REPLACE "|" ";" valores "${${lista}}")
  foreach(valor IN LISTS valores)
    if(valor STREQUAL "" OR valor STREQUAL "-Werror")
      continue() # a warning is not what is looked for
    elseif(lista STREQUAL "INCLUDES")
      list(APPEND argumentos "-I${valor}")
    elseif(lista STREQUAL "DEFINES")
      list(APPEND argumentos "-D${valor}")
    else()
      list(APPEND argumentos "${valor}")
    endif()
  endforeach()
endforeach()
set(privado "is private within this context|calling a private constructor of class [^ ]*ctl::Nombre")
set(casos
    "NombreFueraDeSuArchivo.cc|NombreFueraDeSuArchivo.cc|${privado}"
    "NombreConArchivoDado.cc|NombreConArchivoDado.cc|no matching function for call to [^ ]*ctl::Nombre::Nombre.const char .10., const char|no matching constructor for initialization of [^ ]*ctl::Nombre"
    "NombreEnCabeceraParecida.cc|fuera/declaration/model/ControlesVentana.h|${privado}")
foreach(caso IN LISTS casos)
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 fuente)
  list(GET partes 1 archivo)
  list(SUBLIST partes 2 -1 razones)
  list(JOIN razones "|" razon)
  execute_process(COMMAND ${CXX} ${argumentos} ${SOURCE_DIR}/${fuente}
                  RESULT_VARIABLE codigo OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
  if(codigo EQUAL 0)
    message(FATAL_ERROR "${fuente} compiled: a control name was made outside the headers of names")
  endif()
  if(NOT salida MATCHES "${archivo}[^\n]*error" OR NOT salida MATCHES "${razon}")
    message(FATAL_ERROR "${fuente} failed for another reason than a name made outside the headers of names:\n${salida}")
  endif()
  message(STATUS "${fuente}: refused (${archivo})")
endforeach()
