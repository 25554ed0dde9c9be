# Forms in src/data, relative to src/: list(APPEND FORMS_SOURCES data/X.cpp)
list(APPEND FORMS_SOURCES data/Otevreni.cpp data/InfoOtevrit.cpp data/InfoPropojit.cpp data/InfoPrevod.cpp)
