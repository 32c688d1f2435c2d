// HVDefs: the module's constants and folders, function by function.
#include <cstdio>

#include "HVDefs/HVDefs.h"

int main() {
    std::printf("%ls %ls.%ls\n", PrjName(), PrjMAJOR(), PrjMINOR());
    return 0;
}
