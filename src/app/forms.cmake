# Forms in src/app, relative to src/: list(APPEND FORMS_SOURCES app/X.cpp)
list(APPEND FORMS_SOURCES app/Sounds.cpp)
