// A string of a module's string table, or a stand-in when the module lacks it.
#pragma once

#include <string>

#include "winlib/module.h"

std::string ModuleText(const TModule& module, unsigned id, const char* standIn);
