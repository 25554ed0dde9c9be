# The shell's services every form uses, in src/shell, relative to src/:
# list(APPEND FORMS_SOURCES shell/X.cpp)
list(APPEND FORMS_SOURCES shell/Forms.cpp shell/FormEnabled.cpp shell/DialogRule.cpp shell/MenuKeys.cpp)
list(APPEND FORMS_SOURCES shell/ErrorBoundary.cpp shell/Shapes.cpp shell/EventRefresh.cpp)
list(APPEND FORMS_SOURCES shell/BalloonLook.cpp shell/BalloonQuestion.cpp shell/FormEvents.cpp)
list(APPEND FORMS_SOURCES shell/Sounds.cpp)
