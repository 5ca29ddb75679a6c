# Refuses an initial operator password that the login could never take: the password field holds
# at most 10 characters, and the login compares the value trimmed of blanks. Characters are
# counted, not bytes (a Chinese character is one), as the field counts them.
# Included by the top CMakeLists.txt; also runs as a script:
#   cmake -DLG_ADMIN_INITIAL_PWD=... -P cmake/CheckInitialPassword.cmake
string(STRIP "${LG_ADMIN_INITIAL_PWD}" _lg_pwd)
string(HEX "${_lg_pwd}" _lg_hex)
string(REGEX MATCHALL ".." _lg_bytes "${_lg_hex}")
# UTF-8 continuation bytes (0x80-0xBF) belong to the character before them.
list(FILTER _lg_bytes EXCLUDE REGEX "^[89ab]")
list(LENGTH _lg_bytes _lg_chars)
if(_lg_chars GREATER 10)
    message(FATAL_ERROR "LG_ADMIN_INITIAL_PWD has ${_lg_chars} characters; the login takes at most 10.")
endif()
unset(_lg_pwd)
unset(_lg_hex)
unset(_lg_bytes)
unset(_lg_chars)
