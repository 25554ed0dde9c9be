# Forms in src/records, relative to src/: list(APPEND FORMS_SOURCES records/X.cpp)
list(APPEND FORMS_SOURCES records/TapeBars.cpp records/TapeDisplay.cpp records/ClipboardTarget.cpp)
