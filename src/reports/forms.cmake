# Forms in src/reports, relative to src/: list(APPEND FORMS_SOURCES reports/X.cpp)
list(APPEND FORMS_SOURCES reports/TiskSymbolu.cpp reports/GenreFiles.cpp reports/TiskCisla.cpp
  reports/TiskFilmy.cpp)
list(APPEND FORMS_SOURCES reports/FilmRows.cpp reports/FollowUp.cpp reports/Nahled.cpp)
list(APPEND FORMS_SOURCES reports/LabelLayout.cpp reports/TiskBoku.cpp reports/TiskTelo.cpp)
list(APPEND FORMS_SOURCES reports/Stitky.cpp)
list(APPEND FORMS_SOURCES reports/Seznam.cpp reports/Uplny.cpp)
