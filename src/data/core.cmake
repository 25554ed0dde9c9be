# Sources of kazetovna_core in src/data, relative to src/: list(APPEND CORE_SOURCES data/X.cpp)
list(APPEND CORE_SOURCES data/Layouts.cpp data/Data.cpp data/OldData.cpp data/Conversion.cpp)
list(APPEND CORE_SOURCES data/TableSwap.cpp)
