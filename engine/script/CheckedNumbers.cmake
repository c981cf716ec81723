# Run with -P after tolua++ wrote a bindings file: every "(type) tolua_tonumber("
# cast becomes engine::scriptNumber<type>(, so no script number reaches C++
# through an undefined conversion (script/ScriptNumbers.h).
file(READ ${INPUT} text)
string(REGEX REPLACE "\\( *([A-Za-z_][A-Za-z0-9_: ]*)\\) *tolua_tonumber\\(" "engine::scriptNumber<\\1>(" text "${text}")
file(WRITE ${OUTPUT} "#include \"script/ScriptNumbers.h\"\n${text}")
