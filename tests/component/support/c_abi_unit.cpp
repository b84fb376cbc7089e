// The shared library is built from this one source; the test program
// compiles it too, so the C functions are tested as the host calls them.
#include "component/abi/rdnzelsap_c.cpp"
