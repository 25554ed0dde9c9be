# Forms in src/search, relative to src/: list(APPEND FORMS_SOURCES search/X.cpp)
list(APPEND FORMS_SOURCES search/InfoNajit.cpp search/AuxiliaryTable.cpp search/TreeFunc.cpp)
list(APPEND FORMS_SOURCES search/Najit.cpp search/Pomocna.cpp search/Vysledek.cpp)
