# Writes the bash completion of faturacte (OUT) from its --help: the sub-commands, each one's options and
# action words (a|b|c), as the command registry prints them.
execute_process(COMMAND ${FATURACTE} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${FATURACTE} --help failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${help}")
set(names "")
set(cases "")
set(in_commands OFF)
foreach(line IN LISTS lines)
    if(line STREQUAL "commands:")
        set(in_commands ON)
    endif()
    # "  name synopsis   description"
    if(NOT in_commands OR NOT line MATCHES "^  ([a-z][a-z-]*)(.*)$")
        continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    set(synopsis "${CMAKE_MATCH_2}")
    string(FIND "${synopsis}" "   " end)
    if(end GREATER -1)
        string(SUBSTRING "${synopsis}" 0 ${end} synopsis)
    endif()
    string(REGEX MATCHALL "--[a-z][a-z-]*" options "${synopsis}")
    string(REGEX MATCHALL "(^| )[a-z][a-z-]*(\\|[a-z][a-z-]*)+" actions "${synopsis}")
    string(REPLACE "|" ";" actions "${actions}")
    string(STRIP "${actions}" actions)
    list(TRANSFORM actions STRIP)
    list(REMOVE_DUPLICATES options)
    list(JOIN options " " options)
    list(JOIN actions " " actions)
    string(APPEND names " ${name}")
    string(APPEND cases "        ${name}) options=\"${options}\" actions=\"${actions}\" ;;\n")
endforeach()
if(names STREQUAL "")
    message(FATAL_ERROR "no sub-commands in the help of ${FATURACTE}")
endif()
string(STRIP "${names}" names)
file(WRITE ${OUT} "# bash completion for faturacte; generated from its --help
_faturacte()
{
    local cur=\${COMP_WORDS[COMP_CWORD]} options= actions=
    if [ \"\$COMP_CWORD\" -eq 1 ]; then
        COMPREPLY=(\$(compgen -W \"${names} --help --version\" -- \"\$cur\"))
        return
    fi
    case \${COMP_WORDS[1]} in
${cases}    esac
    # anything else (files, values) falls back to bash's default completion
    if [[ \$cur == -* ]]; then
        COMPREPLY=(\$(compgen -W \"\$options\" -- \"\$cur\"))
    else
        COMPREPLY=(\$(compgen -W \"\$actions\" -- \"\$cur\"))
    fi
}
complete -o default -F _faturacte faturacte
")
