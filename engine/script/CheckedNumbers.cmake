# Run with -P after tolua++ wrote a bindings file:
# - every "(type) tolua_tonumber(" cast becomes engine::scriptNumber<type>(,
#   so no script number reaches C++ through an undefined conversion
#   (script/ScriptNumbers.h);
# - every returned object and member is pushed through script/ScriptHandles.h,
#   so the handle keeps a view object alive and goes empty with its owner;
# - a class's `new` is its `new_local`: what a script makes, its collector
#   frees;
# - an array field's element access checks that its object is still there
#   (ScriptHandles::empty clears the arrays a handle handed out).
file(READ ${INPUT} text)
string(REGEX REPLACE "\\( *([A-Za-z_][A-Za-z0-9_: ]*)\\) *tolua_tonumber\\(" "engine::scriptNumber<\\1>(" text "${text}")
string(REPLACE "tolua_pushusertype(tolua_S,(void*)tolua_ret," "engine::pushResult(tolua_S,tolua_ret," text "${text}")
string(REPLACE "tolua_pushusertype(tolua_S,(void*)&tolua_ret," "engine::pushResult(tolua_S,&tolua_ret," text "${text}")
string(REGEX REPLACE "tolua_pushusertype\\(tolua_S,\\(void\\*\\)&self->([A-Za-z_][A-Za-z0-9_]*)," "engine::pushMember(tolua_S,&self->\\1," text "${text}")
string(REGEX REPLACE "tolua_function\\(tolua_S,\"new\",(tolua_[A-Za-z0-9_]+_new[0-9]+)\\);" "tolua_function(tolua_S,\"new\",\\1_local);" text "${text}")
string(REGEX REPLACE "(self = \\([A-Za-z_][A-Za-z0-9_:]*\\*\\) +lua_touserdata\\(tolua_S,-1\\);)" "\\1\n if (!self) tolua_error(tolua_S,\"invalid 'self' in array indexing\",NULL);" text "${text}")
file(WRITE ${OUTPUT} "#include \"script/ScriptNumbers.h\"\n#include \"script/ScriptHandles.h\"\n${text}")
