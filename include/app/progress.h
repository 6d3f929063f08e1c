// VProgress is declared with the utility library's interfaces (apptools/progress.h); this
// header stays for the callers that include it under its first name.
#pragma once

#include "apptools/progress.h"
