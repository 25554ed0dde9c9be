# Sources of kazetovna_core in src/app, relative to src/: list(APPEND CORE_SOURCES app/X.cpp)
list(APPEND CORE_SOURCES app/Placement.cpp app/SingleInstance.cpp app/DialogTable.cpp)
list(APPEND CORE_SOURCES app/AppPath.cpp)
list(APPEND CORE_SOURCES app/IniFile.cpp app/FindFile.cpp app/Dates.cpp)
