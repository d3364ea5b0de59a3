# The programs are hardened the way Debian builds its own: the stack protector,
# fortified libc calls, relocations made read-only and bound at start, and
# position-independent executables. Not with the sanitizers or the fuzzers,
# which bring checks of their own, nor in the Windows cross build.
if(NOT WIN32 AND NOT KEV_SANITIZE AND NOT KEV_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-fstack-protector-strong)
  # The fortified calls need the optimiser; unoptimised they only warn.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro,-z,now)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
