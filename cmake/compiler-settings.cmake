# How everything in this project is compiled, and the two facts that select platform files:
# TAVRIN_SYSTEM (windows, posix) and TAVRIN_PROCESSOR (x86, generic).

if(WIN32)
  set(TAVRIN_SYSTEM windows)
else()
  set(TAVRIN_SYSTEM posix)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64|i[3-6]86|x86)$")
  set(TAVRIN_PROCESSOR x86)
else()
  set(TAVRIN_PROCESSOR generic)
endif()

set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>
  $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>
  -ffunction-sections -fdata-sections
  # Multiply-adds are fused only where the source says so, and not at the compiler's whim.
  -ffp-contract=off
  # Nothing reads errno after a mathematical function; this changes no result.
  -fno-math-errno)

if(TAVRIN_PROCESSOR STREQUAL x86 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  # A 32-bit host aligns the stack to four bytes only, which is too little for vector code.
  add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
endif()

set(TAVRIN_SANITIZERS "" CACHE STRING "What to pass to -fsanitize=")
if(TAVRIN_SANITIZERS)
  add_compile_options(-O1 -g1 -fno-omit-frame-pointer
                      -fsanitize=${TAVRIN_SANITIZERS} -fno-sanitize-recover=all)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${TAVRIN_SANITIZERS})
endif()
if(TAVRIN_SANITIZERS MATCHES fuzzer)
  # Tracing every comparison of every sample loop would slow the search many times over.
  add_compile_options(-fno-sanitize-coverage=trace-cmp)
endif()

# Linked by every target of our own, and by no one else's.
add_library(tavrin_warnings INTERFACE)
target_compile_options(tavrin_warnings INTERFACE -Wall -Wextra -Wpedantic -Wfloat-conversion)
# An enclosing project brings its own warnings and compiler, which must not break its build.
if(PROJECT_IS_TOP_LEVEL)
  target_compile_options(tavrin_warnings INTERFACE -Werror)
endif()
