# The key protected files are enciphered with: 20 upper-case letters A to Z. Every enciphered
# code then stays at 65 or above (no CR or LF inside a line of the file), and files can be read
# only by a build with the key they were written with, so the value must not change while such
# files are in use.
set(CORVELLE_CIPHER_KEY "CORVELLESCRIPTGUARDS" CACHE STRING
    "20 upper-case letters A to Z that protected (.qCP) files are enciphered with")

# Also run on its own by the tests: cmake -DCORVELLE_CIPHER_KEY=... -P cipher_key.cmake
function(corvelle_check_cipher_key key)
    string(LENGTH "${key}" length)
    if(NOT length EQUAL 20)
        message(FATAL_ERROR
            "CORVELLE_CIPHER_KEY must be exactly 20 letters A to Z; the value given has "
            "${length} characters.")
    endif()
    if(NOT key MATCHES "^[A-Z]+$")
        message(FATAL_ERROR
            "CORVELLE_CIPHER_KEY must hold only the upper-case letters A to Z; the value given "
            "has another character in it.")
    endif()
endfunction()

corvelle_check_cipher_key("${CORVELLE_CIPHER_KEY}")
