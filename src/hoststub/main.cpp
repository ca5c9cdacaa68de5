#include "hoststub/Velquora.h"

int main(int argc, char** argv) { return hoststub::RunVelquora(argc, argv); }
