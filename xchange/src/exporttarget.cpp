// The progress of an export.
#include "exporttarget.h"

#include "app/progress.h"
#include "objserver/objserver.h"

#include <stdio.h>

namespace xchange {

bool ExportProgress::Step() {
    ++count_;
    // The total is not known here, so the value only shows movement: after 100 comes 0. Without a
    // progress object, records are still counted and cancelling is impossible.
    percent_ = static_cast<uint16_t>((percent_ + 1) % 101);
    if (!progress_) return false;
    char text[96];
    snprintf(text, sizeof text, format_, count_);
    return progress_->Progress(SvrCreateStringW(text, 0, -1), percent_);
}

} // namespace xchange
