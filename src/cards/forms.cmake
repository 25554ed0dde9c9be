# Forms in src/cards, relative to src/: list(APPEND FORMS_SOURCES cards/X.cpp)
list(APPEND FORMS_SOURCES cards/Karty.cpp)
list(APPEND FORMS_SOURCES cards/TiskNav.cpp cards/TiskFoto.cpp)
