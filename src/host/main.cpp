/*
 * Runs the host program and returns its result as the exit code.
 */
#include "Host.h"

int main(int argc, char **argv)
{
    return Host::run(argc, argv);
}
