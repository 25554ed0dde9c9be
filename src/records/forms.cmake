# Forms in src/records, relative to src/: list(APPEND FORMS_SOURCES records/X.cpp)
