# Writes a C++ source that holds text files as compiled-in zero-terminated
# strings, in the order given, behind one function:
#   std::span<const char* const> <FUNCTION>() noexcept
#
#   cmake -DOUT=<file.cpp> -DFUNCTION=<name> -DHEADER=<include> -DFILES=<a|b|...> -P EmbedTexts.cmake
#
# A file that is missing, or that holds the literal's closing delimiter,
# stops the build.

set(delimiter "kqtext")
string(REPLACE "|" ";" FILES "${FILES}")
set(body "// Generated at build time from the listed text files; edit those instead.\n\n")
string(APPEND body "#include \"${HEADER}\"\n\nnamespace {\n\n")
set(names "")
set(n 0)
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "Text file to embed is missing: ${file}")
  endif()
  file(READ "${file}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the sequence )${delimiter}\" and cannot be embedded")
  endif()
  math(EXPR n "${n} + 1")
  get_filename_component(base "${file}" NAME)
  string(APPEND body "// ${base}\nconstexpr char kEmbedded${n}[] = R\"${delimiter}(${text})${delimiter}\";\n\n")
  list(APPEND names "kEmbedded${n}")
endforeach()
list(JOIN names ",\n    " joined)
string(APPEND body "constexpr const char* kEmbeddedTexts[] = {\n    ${joined},\n};\n\n} // namespace\n\n")
string(APPEND body "std::span<const char* const> ${FUNCTION}() noexcept { return kEmbeddedTexts; }\n")

file(WRITE "${OUT}" "${body}")
