// What the receiver links share; see receiverlink.h.
#include "receiverlink.h"

#include "librarystrings.h"

namespace receiverlink {

void RecordFailure(CommBase& link, int id, bool withPortError) {
    link.errorMessageId = id;
    // The number is already stored, so an id such as 255 changes only errorMessageId and leaves
    // the link's error text as it was; 256 is the first looked up.
    if (id < 256) return;
    std::string text = LibraryString(UINT(id));
    if (withPortError) text = link.Session().WithPortError(text);
    link.SetError(text.empty() ? nullptr : text.c_str());
}

bool ExchangeFailed(CommBase& link, LinkResult result, int id) {
    if (result != LinkResult::kCancelled) RecordFailure(link, id, true);
    return false;
}

} // namespace receiverlink
