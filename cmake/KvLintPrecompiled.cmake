# The lint's tree only (KV744_LINT_PRECOMPILED, set by scripts/lint where clang-tidy's own clang compiles the tree).
# clang-tidy spends most of its time on a library's source parsing the Qt and standard headers it includes; from a
# precompiled header it loads only what the source uses. A precompiled header serves only sources compiled with the
# same Qt macros, so there is one for each set the targets of src/ compile with: Qt Core alone, Qt Widgets, and Qt
# Widgets with Qt Print Support. A target of another set (Qt Test's, whose macros name the target's own folders, or
# Qt Gui without Widgets) and a source with macros of its own parse their headers as before. The precompiled header
# is read ahead of each source, which sees the same declarations it includes itself.
set(_kv_lint_core
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QRegularExpression> <QSet> <QString> <QStringList> <QTimer> <QVariant> <QVariantList> <QVariantMap>
  <algorithm> <array> <functional> <map> <memory> <optional> <string> <utility> <vector>)
set(_kv_lint_widgets ${_kv_lint_core}
  <QApplication> <QComboBox> <QDialog> <QEvent> <QFocusEvent> <QGridLayout> <QGroupBox> <QHBoxLayout> <QKeyEvent>
  <QLabel> <QLineEdit> <QPushButton> <QStyle> <QVBoxLayout> <QWidget>)
set(_kv_lint_source ${CMAKE_BINARY_DIR}/lint_precompiled.cpp)
if(NOT EXISTS ${_kv_lint_source})
  file(WRITE ${_kv_lint_source} "// The anchor of a precompiled header of the lint's tree.\n")
endif()
add_library(lint_precompiled_core STATIC ${_kv_lint_source})
target_link_libraries(lint_precompiled_core PRIVATE Qt6::Core)
target_precompile_headers(lint_precompiled_core PRIVATE ${_kv_lint_core})
add_library(lint_precompiled_widgets STATIC ${_kv_lint_source})
target_link_libraries(lint_precompiled_widgets PRIVATE Qt6::Widgets)
target_precompile_headers(lint_precompiled_widgets PRIVATE ${_kv_lint_widgets})
add_library(lint_precompiled_print STATIC ${_kv_lint_source})
target_link_libraries(lint_precompiled_print PRIVATE Qt6::Widgets Qt6::PrintSupport)
target_precompile_headers(lint_precompiled_print PRIVATE ${_kv_lint_widgets})
foreach(_kv_lint_anchor lint_precompiled_core lint_precompiled_widgets lint_precompiled_print)
  set_target_properties(${_kv_lint_anchor} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
endforeach()

foreach(dir IN LISTS _kv_folders)
  get_property(_kv_targets DIRECTORY src/${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS _kv_targets)
    get_target_property(_kv_type ${t} TYPE)
    if(NOT _kv_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    _kv_links_to(${t} Qt6::Test _kv_qttest)
    _kv_links_to(${t} Qt6::PrintSupport _kv_print)
    _kv_links_to(${t} Qt6::Widgets _kv_widgets)
    _kv_links_to(${t} Qt6::Gui _kv_gui)
    _kv_links_to(${t} Qt6::Core _kv_core)
    if(_kv_qttest)
      continue()
    elseif(_kv_print AND _kv_widgets)
      target_precompile_headers(${t} REUSE_FROM lint_precompiled_print)
    elseif(_kv_widgets AND NOT _kv_print)
      target_precompile_headers(${t} REUSE_FROM lint_precompiled_widgets)
    elseif(_kv_core AND NOT _kv_gui)
      target_precompile_headers(${t} REUSE_FROM lint_precompiled_core)
    else()
      continue()
    endif()
    get_target_property(_kv_sources ${t} SOURCES)
    get_target_property(_kv_dir ${t} SOURCE_DIR)
    foreach(_kv_src IN LISTS _kv_sources)
      cmake_path(ABSOLUTE_PATH _kv_src BASE_DIRECTORY ${_kv_dir})
      get_source_file_property(_kv_defs ${_kv_src} DIRECTORY ${_kv_dir} COMPILE_DEFINITIONS)
      if(_kv_defs)
        set_source_files_properties(${_kv_src} DIRECTORY ${_kv_dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
endforeach()
