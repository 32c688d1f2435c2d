// HVDefs: the module's constants, function by function.
#include "HVDefs/HVDefs.h"

#include <cstdio>

int main() {
    std::printf("%ls %ls.%ls\n", PrjName(), PrjMAJOR(), PrjMINOR());
    return 0;
}
