# Puts the shipped practical tables (GEN/其他/*.xlsx) into STAGE/其他/. That folder is the user's:
# a table goes in only where the folder has no workbook of its name, letter case and the
# .xls/.xlsx suffix aside, so a table the user changed, or one of their own of that name, is
# never replaced. Each is copied under a temporary name and renamed when complete, so that an
# interrupted copy never passes for a table at the next staging.
file(MAKE_DIRECTORY ${STAGE}/其他)
file(GLOB present RELATIVE ${STAGE}/其他 ${STAGE}/其他/*)
set(taken)
foreach(p ${present})
    string(TOLOWER "${p}" lower)
    if(lower MATCHES "^(.+)\\.xlsx?$")
        list(APPEND taken "${CMAKE_MATCH_1}")
    endif()
endforeach()
file(GLOB forms ${GEN}/其他/*.xlsx)
foreach(f ${forms})
    get_filename_component(n ${f} NAME)
    string(TOLOWER "${n}" lower)
    string(REGEX REPLACE "\\.xlsx$" "" stem "${lower}")
    list(FIND taken "${stem}" at)
    if(at EQUAL -1)
        file(COPY_FILE ${f} ${STAGE}/其他/${n}.part)
        file(RENAME ${STAGE}/其他/${n}.part ${STAGE}/其他/${n})
    endif()
endforeach()
