# Forms in src/reports, relative to src/: list(APPEND FORMS_SOURCES reports/X.cpp)
list(APPEND FORMS_SOURCES reports/TiskSymbolu.cpp reports/GenreFiles.cpp reports/TiskCisla.cpp
  reports/TiskFilmy.cpp)
