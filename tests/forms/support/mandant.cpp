// The client databases and the zelsap runner of the program's tests serve
// the window tests too: a run in the window is compared with the same run
// of "zelsap export".
#include "app/support/sap_mandant.cpp"
