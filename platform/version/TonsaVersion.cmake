# SPDX-License-Identifier: GPL-2.0-or-later
# tonsa_embed_version(target [FILE_VERSION a.b.c.d] [PRODUCT_VERSION a.b.c.d]
#                     [STRINGS key value ...])
# Compiles a version block into target, in the section that
# platform/version reads back at run time. The defaults are TonsaXP's own
# entries; STRINGS replaces the whole string table.

# "1.4.3.11" -> the two 32-bit halves of a fixed version, as hexadecimal literals.
function(_tonsa_version_halves version out_ms out_ls)
  string(REPLACE "." ";" parts "${version}")
  list(LENGTH parts count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "tonsa_embed_version: '${version}' is not major.minor.release.build")
  endif()
  foreach(part IN LISTS parts)
    if(NOT part MATCHES "^[0-9]+$" OR part GREATER 65535)
      message(FATAL_ERROR "tonsa_embed_version: '${version}' has a part outside 0..65535")
    endif()
  endforeach()
  list(GET parts 0 major)
  list(GET parts 1 minor)
  list(GET parts 2 release)
  list(GET parts 3 build)
  math(EXPR ms "(${major} << 16) | ${minor}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR ls "(${release} << 16) | ${build}" OUTPUT_FORMAT HEXADECIMAL)
  set(${out_ms} ${ms} PARENT_SCOPE)
  set(${out_ls} ${ls} PARENT_SCOPE)
endfunction()

# One C++ string literal of key NUL value NUL pairs. Each piece is its own
# literal so that a digit after "\0" cannot extend the escape.
function(_tonsa_version_string_table out)
  set(table "")
  foreach(text IN LISTS ARGN)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(APPEND table "\n    \"${text}\" \"\\0\"")
  endforeach()
  set(${out} "${table}" PARENT_SCOPE)
endfunction()

function(tonsa_embed_version target)
  # PARSE_ARGV keeps empty values ("ProductName" "")
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FILE_VERSION;PRODUCT_VERSION" "STRINGS")
  if(NOT ARG_FILE_VERSION)
    set(ARG_FILE_VERSION 1.4.3.11)
  endif()
  if(NOT ARG_PRODUCT_VERSION)
    set(ARG_PRODUCT_VERSION ${ARG_FILE_VERSION})
  endif()
  if(NOT ARG_STRINGS)
    set(ARG_STRINGS
      CompanyName "Tonsa Project"
      FileDescription "簡易画像処理"
      FileVersion "${ARG_FILE_VERSION}"
      InternalName "TonsaXP"
      LegalCopyright "Copyright (C) Tonsa Project"
      LegalTrademarks ""
      OriginalFilename "TonsaXP"
      ProductName ""
      ProductVersion "1.4")
  endif()
  list(LENGTH ARG_STRINGS string_count)
  math(EXPR odd "${string_count} % 2")
  if(odd)
    message(FATAL_ERROR "tonsa_embed_version: STRINGS needs key value pairs")
  endif()

  _tonsa_version_halves(${ARG_FILE_VERSION} TONSA_FILE_VERSION_MS TONSA_FILE_VERSION_LS)
  _tonsa_version_halves(${ARG_PRODUCT_VERSION} TONSA_PRODUCT_VERSION_MS TONSA_PRODUCT_VERSION_LS)
  _tonsa_version_string_table(TONSA_VERSION_STRINGS "${ARG_STRINGS}")

  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_version_block.cpp")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VersionBlock.cpp.in" "${generated}" @ONLY)
  target_sources(${target} PRIVATE "${generated}")
  # The block's layout header; the block itself needs nothing to link.
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()
