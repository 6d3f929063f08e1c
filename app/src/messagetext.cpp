// Message texts from the application's string table.
#include "messagetext.h"

#include "winlib/application.h"

// Copies the loaded string character by character and puts the next argument in for each "%s";
// without an application object the result is empty.
std::string MessageText(unsigned id, std::initializer_list<std::string> arguments) {
    TApplication* application = GetApplicationObject();
    std::string format = application ? application->LoadString(id) : std::string();
    std::string text;
    auto next = arguments.begin();
    for (size_t at = 0; at < format.size(); ++at) {
        // A "%s" left over after the last argument is copied as it stands.
        if (format[at] == '%' && at + 1 < format.size() && format[at + 1] == 's' && next != arguments.end()) {
            text += *next++;
            ++at;
        } else {
            text += format[at];
        }
    }
    return text;
}
