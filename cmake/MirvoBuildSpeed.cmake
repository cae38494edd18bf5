# What keeps a build from nothing short: the sanitizers in the debug build that runs the tests (one
# build then checks everything), LLVM's linker when it is there, and precompiled headers for the
# targets whose many sources all parse the same Qt headers.

option(MIRVO_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(MIRVO_PRECOMPILE_HEADERS "Precompile the Qt and test headers of the large targets" ON)

if(MIRVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links the test programs, which carry the whole window library with its debug information,
# several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" MIRVO_HAVE_LLD)
if(MIRVO_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The headers most sources of a layer include. Only headers from outside: a header of ours here
# would rebuild the whole target whenever it changes, and would hide an include a file forgot.
set(mirvo_pch_core <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QObject> <QSet> <QString> <QStringList> <algorithm> <functional> <memory> <optional> <vector>)
set(mirvo_pch_widgets ${mirvo_pch_core} <QColor> <QFrame> <QHBoxLayout> <QLabel> <QLineEdit> <QMenu>
  <QPainter> <QPainterPath> <QPointer> <QPushButton> <QTextBlock> <QTextDocument> <QToolButton>
  <QVBoxLayout> <QWidget>)
set(mirvo_pch_test <gtest/gtest.h>)

# mirvo_precompile(<target> CORE|WIDGETS [TEST])
function(mirvo_precompile target kind)
  if(NOT MIRVO_PRECOMPILE_HEADERS)
    return()
  endif()
  if(kind STREQUAL "WIDGETS")
    set(headers ${mirvo_pch_widgets})
  else()
    set(headers ${mirvo_pch_core})
  endif()
  if("TEST" IN_LIST ARGN)
    list(APPEND headers ${mirvo_pch_test})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
