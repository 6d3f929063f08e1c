// Lines of an input file that cannot be read.
#include "unreadablelines.h"

#include "strings.h"
#include "texts.h"

#include "framework/messagebox.h"

#include <stdarg.h>
#include <stdio.h>

namespace xchange {

bool UnreadableLines::LeaveOut(uint32_t lineNumber, const std::string& reason) {
    if (!asked_) {
        // The answer is kept for the life of the object, so one object serves one file; a later
        // bad line gets the same answer without a second box.
        asked_ = true;
        std::string question =
            ReasonText(XchangeString::kUnreadableLine, lineNumber, path_.c_str(), reason.c_str());
        goOn_ = SMessageBox(owner_, question.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    }
    if (goOn_) ++leftOut_;
    return goOn_;
}

std::string ReasonText(unsigned id, ...) {
    std::string format = OwnText(id);
    char text[1024];
    va_list arguments;
    va_start(arguments, id);
    // The text is cut to 1023 characters if it is longer; a formatting error returns the unfilled
    // format instead.
    int length = vsnprintf(text, sizeof text, format.c_str(), arguments);
    va_end(arguments);
    return length < 0 ? format : std::string(text);
}

} // namespace xchange
