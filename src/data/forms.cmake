# Forms in src/data, relative to src/: list(APPEND FORMS_SOURCES data/X.cpp)
