// Loads the registration library, as the registration tool does, and ends
// without freeing it: the library's detach then runs during the exit itself.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 || !dlopen(argv[1], RTLD_NOW)) {
        std::fprintf(stderr, "cannot load %s\n", argc == 2 ? argv[1] : "?");
        return 2;
    }
    return 0;
}
