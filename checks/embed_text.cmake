# Writes the text of INPUT into OUTPUT as the body of a raw string literal.
file(READ "${INPUT}" text)
string(FIND "${text}" ")tarvo_limits\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the literal's closing delimiter")
endif()
file(WRITE "${OUTPUT}.tmp" "R\"tarvo_limits(${text})tarvo_limits\"\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
