#include "app/Registration.h"

namespace app {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace app
