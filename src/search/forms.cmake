# Forms in src/search, relative to src/: list(APPEND FORMS_SOURCES search/X.cpp)
