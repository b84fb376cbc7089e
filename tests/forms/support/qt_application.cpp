// One application object for the whole test program, as for the Qt tests.
#include "qt/support/qt_application.cpp"
