// The build tests look for stray signers the way the signing tests do.
#include "../../signing/support/runningprocesses.cpp"
