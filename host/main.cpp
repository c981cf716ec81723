#include <iostream>
#include <string>
#include <vector>

#include "HostRunner.h"
#include "director/Director.h"

// The desktop host: starts the library as the Android application would and
// plays a script of input events (see HostScript.h and the README).
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = host::runHost(args, std::cin, std::cout, std::cerr);
    engine::Director::destroyInstance();
    return status;
}
