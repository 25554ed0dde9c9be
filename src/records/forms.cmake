# Forms in src/records, relative to src/: list(APPEND FORMS_SOURCES records/X.cpp)
list(APPEND FORMS_SOURCES records/Catalogues.cpp records/Databaze1Layout.cpp records/Arrangement.cpp)
