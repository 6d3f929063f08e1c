// The program's message texts: a string of the application's string table with each "%s"
// replaced by the next argument, in order (arguments are never read as formats).
#pragma once

#include <initializer_list>
#include <string>

std::string MessageText(unsigned id, std::initializer_list<std::string> arguments = {});
